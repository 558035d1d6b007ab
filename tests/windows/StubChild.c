/* The program the stub starts in tst_stub: it prints its command line as it got it and each
 * argument the C runtime reads from it, one line each in UTF-8, then exits with the code that
 * "--exit=N" asks (0 without). "--version" prints what Corvane prints. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static void printLine(const wchar_t *prefix, const wchar_t *text)
{
    char bytes[8192];
    int length = WideCharToMultiByte(CP_UTF8, 0, prefix, -1, bytes, sizeof bytes, NULL, NULL);
    fputs(length > 0 ? bytes : "?", stdout);
    length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    fputs(length > 0 ? bytes : "?", stdout);
    fputc('\n', stdout);
}

int wmain(int argc, wchar_t **argv)
{
    int i, code = 0;
    if (argc == 2 && wcscmp(argv[1], L"--version") == 0) {
        fputs("Corvane 9.9.9\n", stdout);
        return 0;
    }
    printLine(L"line:", GetCommandLineW());
    for (i = 1; i < argc; ++i) {
        printLine(L"argument:", argv[i]);
        if (wcsncmp(argv[i], L"--exit=", 7) == 0)
            code = _wtoi(argv[i] + 7);
    }
    fflush(stdout);
    return code;
}

/* What players start, bin\corvane.exe: it runs the version that bin\current names,
 * bin\<that folder>\corvane.exe, with this command line's arguments, and ends with its exit code.
 * An update switches versions by rewriting bin\current alone (src/update/ProgramSwap.cpp), so a
 * kill at any moment leaves a whole version to start; this program itself is never replaced, as it
 * is running while the program it started updates. The format of bin\current must therefore stay
 * as it is: one line, the folder's name (ASCII letters, digits, '.', '-', '_'), line break optional.
 *
 * Win32 only, no C runtime calls: it is linked statically and must build with mingw and MSVC. */
#define WIN32_LEAN_AND_MEAN
#define UNICODE
#define _UNICODE
#include <windows.h>

#define MAX_NAME 100

static const wchar_t incomplete[] = L"Corvane's files are incomplete. Please install Corvane again.";

/* USER32 only when needed, found at run time: the stub imports KERNEL32 alone, so that it starts
 * wherever the system does (Wine's USER32 wants a zlib1.dll that a test may keep from it). */
static FARPROC user32(const char *function)
{
    HMODULE module = LoadLibraryW(L"user32.dll");
    return module ? GetProcAddress(module, function) : NULL;
}

/* Where the caller reads this program's error output (a pipe, a file), a box nobody may see would
 * keep the caller waiting: the message goes there instead. From Explorer there is none. */
static int fail(void)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD type = error && error != INVALID_HANDLE_VALUE ? GetFileType(error) : FILE_TYPE_UNKNOWN;
    if (type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK) {
        char text[sizeof incomplete];
        DWORD length = 0, written = 0;
        while (incomplete[length]) {
            text[length] = (char)incomplete[length];
            ++length;
        }
        text[length++] = '\n';
        WriteFile(error, text, length, &written, NULL);
    } else {
        typedef int(WINAPI * MessageBoxFunction)(HWND, LPCWSTR, LPCWSTR, UINT);
        MessageBoxFunction box = (MessageBoxFunction)(void (*)(void))user32("MessageBoxW");
        if (box)
            box(NULL, incomplete, L"Corvane", MB_OK | MB_ICONERROR);
    }
    return 1;
}

static int allowedInName(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'-' || c == L'_';
}

/* The folder bin\current names, into name; 0 when the file is missing or names no plain folder. */
static int readCurrent(const wchar_t *path, wchar_t *name)
{
    char bytes[MAX_NAME + 3];
    DWORD size = 0, i;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    BOOL read;
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    read = ReadFile(file, bytes, sizeof bytes, &size, NULL);
    CloseHandle(file);
    if (!read || size == sizeof bytes)
        return 0;
    /* One line: its break, LF or CRLF, does not belong to the name. */
    if (size > 0 && bytes[size - 1] == '\n')
        --size;
    if (size > 0 && bytes[size - 1] == '\r')
        --size;
    if (size == 0 || size > MAX_NAME)
        return 0;
    for (i = 0; i < size; ++i) {
        name[i] = (wchar_t)(unsigned char)bytes[i];
        if (!allowedInName(name[i]))
            return 0;
        /* "..", and any name of dots only, is no folder inside bin\. */
        if (i > 0 && bytes[i] == '.' && bytes[i - 1] == '.')
            return 0;
    }
    name[size] = 0;
    return !(size == 1 && name[0] == L'.');
}

/* Where bin\current is missing, the one version folder that holds a program: an update by an older
 * program, which moves the new files in one by one, may have been stopped after this program and
 * its version folder arrived but before bin\current did. Two or more, and nothing says which. */
static int onlyVersion(const wchar_t *folder, wchar_t *name)
{
    wchar_t pattern[MAX_PATH + 16], program[MAX_PATH + MAX_NAME + 32];
    WIN32_FIND_DATAW found;
    HANDLE search;
    int count = 0, i, plain;
    lstrcpyW(pattern, folder);
    lstrcatW(pattern, L"app-*");
    search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        DWORD attributes;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || lstrlenW(found.cFileName) > MAX_NAME)
            continue;
        plain = 1;
        for (i = 0; found.cFileName[i]; ++i)
            plain = plain && allowedInName(found.cFileName[i]);
        if (!plain)
            continue;
        lstrcpyW(program, folder);
        lstrcatW(program, found.cFileName);
        lstrcatW(program, L"\\corvane.exe");
        attributes = GetFileAttributesW(program);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        ++count;
        lstrcpyW(name, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count == 1;
}

/* After argv[0] as the C runtime and CommandLineToArgvW read it: up to the next quote when it
 * starts with one (no escapes there), else up to the first blank; then the blanks before the
 * first argument. */
static const wchar_t *argumentsOf(const wchar_t *line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR unused, int show)
{
    wchar_t folder[MAX_PATH + 1], pointer[MAX_PATH + 16], program[MAX_PATH + MAX_NAME + 32];
    wchar_t name[MAX_NAME + 1];
    const wchar_t *arguments = argumentsOf(GetCommandLineW());
    wchar_t *line;
    DWORD length, slash, exitCode = 1;
    STARTUPINFOW startup, own;
    PROCESS_INFORMATION child;
    (void)instance;
    (void)previous;
    (void)unused;
    (void)show;

    length = GetModuleFileNameW(NULL, folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return fail();
    for (slash = length; slash > 0 && folder[slash - 1] != L'\\' && folder[slash - 1] != L'/'; --slash)
        ;
    folder[slash] = 0;
    lstrcpyW(pointer, folder);
    lstrcatW(pointer, L"current");
    if (!readCurrent(pointer, name) &&
        (GetFileAttributesW(pointer) != INVALID_FILE_ATTRIBUTES || !onlyVersion(folder, name)))
        return fail();
    lstrcpyW(program, folder);
    lstrcatW(program, name);
    lstrcatW(program, L"\\corvane.exe");
    {
        DWORD attributes = GetFileAttributesW(program);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return fail();
    }

    /* "program" arguments: the arguments exactly as this program got them. */
    line = (wchar_t *)HeapAlloc(GetProcessHeap(), 0,
                                (lstrlenW(program) + lstrlenW(arguments) + 4) * sizeof(wchar_t));
    if (!line)
        return fail();
    lstrcpyW(line, L"\"");
    lstrcatW(line, program);
    lstrcatW(line, L"\"");
    if (*arguments) {
        lstrcatW(line, L" ");
        lstrcatW(line, arguments);
    }

    /* The same standard handles (a pipe reading "--version"), and the window state a shortcut asks. */
    GetStartupInfoW(&own);
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | (own.dwFlags & STARTF_USESHOWWINDOW);
    startup.wShowWindow = own.wShowWindow;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    ZeroMemory(&child, sizeof child);
    if (!CreateProcessW(program, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &child))
        return fail();
    /* The program's windows may come to the front, as this one's would. */
    {
        typedef BOOL(WINAPI * AllowFunction)(DWORD);
        AllowFunction allow = (AllowFunction)(void (*)(void))user32("AllowSetForegroundWindow");
        if (allow)
            allow(child.dwProcessId);
    }
    CloseHandle(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    if (!GetExitCodeProcess(child.hProcess, &exitCode))
        exitCode = 1;
    CloseHandle(child.hProcess);
    return (int)exitCode;
}

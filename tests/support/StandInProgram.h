#pragma once

// What the stand-in programs (a java, a Corvane) share: their own path, and their arguments as
// UTF-8. Standard library and Win32 only, so that a bare copy of each executable runs.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace StandInProgram {

#if defined(_WIN32)
inline std::string narrow(const std::wstring &text, UINT codePage = CP_UTF8)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

inline std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring result(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), result.data(), size);
    return result;
}
#endif

// The arguments after the program's name, as UTF-8: on Windows from the wide command line, as
// the ANSI argv would lose what the code page cannot hold.
inline std::vector<std::string> arguments(int argc, char **argv)
{
    std::vector<std::string> result;
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        result.push_back(narrow(wide[i]));
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        result.emplace_back(argv[i]);
#endif
    return result;
}

// The executable's own full path: the files that tell it how to behave lie beside it.
inline std::filesystem::path ownPath(const char *argv0)
{
#if defined(_WIN32)
    (void)argv0;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
#endif
}

} // namespace StandInProgram

#pragma once

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

// Whether this Windows program runs under Wine, for the few tests that need what Wine lacks (they
// skip there, saying what is missing). Wine's ntdll alone exports wine_get_version.
inline bool runningUnderWine()
{
#if defined(Q_OS_WIN)
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

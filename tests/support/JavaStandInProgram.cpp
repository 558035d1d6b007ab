// A stand-in for java, built for the platform under test: a Windows program cannot run a Unix java
// (under Wine it starts detached, without exit code or pipes) and there is no Windows java here.
//
// It reads how to behave from "<its own path>.kind" (a version such as "21.0.3" or "1.8.0_402",
// or "broken", "silent", "crash", "spew", "hang"; Java 21 without the file) and records its
// process id in "<its own path>.pid". "-version" answers as java does; "-jar JAR ARGS..." runs
// what SampleLoaderInstaller.java does, with the same options, files, output and exit codes.
// Standard library and Win32 only, so that a bare copy of the executable runs.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StandInProgram.h"

#if !defined(_WIN32)
#include <csignal>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
using StandInProgram::narrow;
using StandInProgram::widen;
#endif

// Arguments are kept as UTF-8 throughout.
fs::path toPath(const std::string &utf8)
{
#if defined(_WIN32)
    return fs::path(widen(utf8));
#else
    return fs::path(utf8);
#endif
}

std::string fromPath(const fs::path &path)
{
#if defined(_WIN32)
    return narrow(path.native(), CP_UTF8);
#else
    return path.native();
#endif
}

// Java writes text in the platform's encoding: the ANSI code page on Windows, which is also what
// a Windows program reading the output decodes.
void print(std::FILE *stream, const std::string &utf8, bool lineBreak = true)
{
#if defined(_WIN32)
    const std::string text = narrow(widen(utf8), CP_ACP);
#else
    const std::string &text = utf8;
#endif
    // Text mode on Windows: "\n" goes out as "\r\n", as Java's line separator there.
    std::fputs(text.c_str(), stream);
    if (lineBreak)
        std::fputc('\n', stream);
    // Java's System.out and System.err flush on every line: the merged order must be theirs.
    std::fflush(stream);
}

unsigned long processId()
{
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

void sleepSeconds(unsigned seconds)
{
#if defined(_WIN32)
    Sleep(DWORD(seconds) * 1000);
#else
    ::sleep(seconds);
#endif
}

[[noreturn]] void hangForEver()
{
    for (;;)
        sleepSeconds(3600);
}

[[noreturn]] void crash()
{
#if defined(_WIN32)
    // Ends the process with the exception's code, as Windows does for a crash, without asking a
    // debugger or showing a box first.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS *) -> LONG {
        return EXCEPTION_EXECUTE_HANDLER;
    });
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
#endif
    std::abort();
}

std::string readKind(const fs::path &self)
{
    fs::path kindPath = self;
    kindPath += ".kind";
    std::ifstream file(kindPath, std::ios::binary);
    std::string kind;
    if (!file || !std::getline(file, kind))
        return "21.0.3";
    while (!kind.empty() && (kind.back() == '\r' || kind.back() == ' '))
        kind.pop_back();
    return kind;
}

void writePid(const fs::path &self)
{
    fs::path pidPath = self;
    pidPath += ".pid";
    std::ofstream file(pidPath, std::ios::binary | std::ios::trunc);
    file << processId() << '\n';
}

int printVersion(const std::string &version)
{
    // Java 8 and older call themselves "java", later ones "openjdk" (or their vendor's name).
    const std::string name = version.rfind("1.", 0) == 0 ? "java" : "openjdk";
    print(stderr, name + " version \"" + version + "\" 2024-04-16");
    print(stderr, "OpenJDK Runtime Environment (build " + version + "+9)");
    return 0;
}

// A path as java.nio's Path.toString() gives it: redundant separators gone, and on Windows
// backslashes.
std::string javaPathText(std::string path)
{
#if defined(_WIN32)
    for (char &character : path) {
        if (character == '/')
            character = '\\';
    }
    const char separator = '\\';
    // A network share's leading pair stays.
    const std::size_t keep = path.rfind("\\\\", 0) == 0 ? 2 : 0;
    const std::size_t rootLength = path.size() >= 3 && path[1] == ':' ? 3 : 1;
#else
    const char separator = '/';
    const std::size_t keep = 0;
    const std::size_t rootLength = 1;
#endif
    std::string result = path.substr(0, keep);
    for (std::size_t i = keep; i < path.size(); ++i) {
        if (path[i] == separator && result.size() > keep && result.back() == separator)
            continue;
        result += path[i];
    }
    while (result.size() > rootLength && result.back() == separator)
        result.pop_back();
    return result;
}

bool writeFile(const fs::path &path, const std::string &content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (file)
        return true;
    print(stderr, "Exception in thread \"main\" java.nio.file.NoSuchFileException: " + fromPath(path));
    return false;
}

// What SampleLoaderInstaller.main does with args.
int runSampleInstaller(const std::vector<std::string> &args)
{
    std::string installDir;
    bool haveInstallDir = false;
    std::string version;
    bool haveVersion = false;
    int exitCode = 0;
    bool partialOutput = false;
    bool readInput = false;
    bool hang = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string value = i + 1 < args.size() ? args[i + 1] : "";
        if (args[i] == "--install-dir") {
            installDir = value;
            haveInstallDir = true;
            ++i;
        } else if (args[i] == "--version") {
            version = value;
            haveVersion = true;
            ++i;
        } else if (args[i] == "--exit") {
            // Integer.parseInt: an optional sign and decimal digits, nothing else.
            char *end = nullptr;
            const long long parsed = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(value[0])) ||
                parsed < INT_MIN || parsed > INT_MAX) {
                print(stderr,
                      "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"" +
                          value + "\"");
                return 1;
            }
            exitCode = int(parsed);
            ++i;
        } else if (args[i] == "--partial-output") {
            partialOutput = true;
        } else if (args[i] == "--read-input") {
            readInput = true;
        } else if (args[i] == "--hang") {
            hang = true;
        }
    }
    if (!haveInstallDir || !haveVersion) {
        print(stderr, "usage: --install-dir DIR --version ID [--exit CODE] [--partial-output]");
        return 2;
    }

    std::string recorded;
    for (const std::string &arg : args) {
        recorded += arg;
        recorded += '\0';
    }
    const fs::path installPath = toPath(installDir);
    if (!writeFile(installPath / "installer-arguments.bin", recorded))
        return 1;
    std::error_code error;
    if (!writeFile(installPath / "installer-directory.txt", fromPath(fs::current_path(error))))
        return 1;
    if (readInput) {
        print(stdout, "Press Enter to continue");
        char buffer[4096];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
    }
    if (hang) {
        print(stdout, "Waiting for ever");
        hangForEver();
    }

    print(stdout, "Installing loader " + version + " into " + javaPathText(installDir));
    const fs::path versionDir = installPath / "versions" / toPath(version);
    fs::create_directories(versionDir, error);
    std::string escaped;
    for (const char character : version) {
        if (character == '\\' || character == '"')
            escaped += '\\';
        escaped += character;
    }
    if (!writeFile(versionDir / toPath(version + ".json"),
                   "{\"id\":\"" + escaped + "\",\"type\":\"release\"}\n"))
        return 1;
    print(stderr, "notice: sample installer, nothing was downloaded");
    if (partialOutput)
        print(stdout, "done without newline", false);
    else
        print(stdout, "Successfully installed loader " + version);
    return exitCode;
}

int runJar(const std::string &jar, const std::vector<std::string> &args)
{
    std::ifstream file(toPath(jar), std::ios::binary);
    if (!file || fs::is_directory(toPath(jar))) {
        print(stderr, "Error: Unable to access jarfile " + jar);
        return 1;
    }
    char signature[4] = {};
    if (!file.read(signature, 4) || std::string(signature, 4) != std::string("PK\x03\x04", 4)) {
        print(stderr, "Error: Invalid or corrupt jarfile " + jar);
        return 1;
    }
    return runSampleInstaller(args);
}

} // namespace

int main(int argc, char **argv)
{
    const fs::path self = StandInProgram::ownPath(argv[0]);
    writePid(self);
    const std::string kind = readKind(self);
    if (kind == "broken") {
#if defined(_WIN32)
        print(stderr, "Error: could not find java.dll");
#else
        print(stderr, "Error: could not find libjvm.so");
#endif
        return 1;
    }
    if (kind == "silent")
        return 0;
    if (kind == "crash")
        crash();
    if (kind == "spew") {
        // Until whoever reads it stops: a write then fails. Many lines a write, so that the reader
        // sees too much long before its deadline even where each write is slow (under Wine).
        std::string lines;
        while (lines.size() < 16 * 1024)
            lines += "openjdk version \"99\"\n";
        for (;;) {
            if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
                return 1;
        }
    }
    if (kind == "hang") {
        // As the shell stand-in's "sleep 60": long past any wait, yet one left behind goes away.
        sleepSeconds(60);
        return 0;
    }

    const std::vector<std::string> args = StandInProgram::arguments(argc, argv);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-version")
            return printVersion(kind);
        if (arg == "-jar") {
            if (i + 1 >= args.size()) {
                print(stderr, "Error: -jar needs the name of a jar file");
                return 1;
            }
            return runJar(args[i + 1],
                          std::vector<std::string>(args.begin() + std::ptrdiff_t(i) + 2, args.end()));
        }
        if (arg.empty() || arg[0] != '-') {
            print(stderr, "Error: Could not find or load main class " + arg);
            return 1;
        }
        // Other options (-Xmx, -D...) change nothing here.
    }
    print(stderr, "Usage: java [options] <mainclass> [args...]\n           (to execute a class)\n   or  java "
                  "[options] -jar <jarfile> [args...]\n           (to execute a jar file)");
    return 1;
}

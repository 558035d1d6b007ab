// A stand-in for the Corvane program in the self-update's tests, built for the platform under test:
// a Windows Corvane can neither run a shell script nor start a Unix program and read its answer.
//
// It reads how to behave from "<its own path>.answer", so that one executable can be many
// programs; lines of the file:
//   answer=TEXT   what "--version" prints (one line)
//   exit=N        the exit code of "--version" (0 without the line)
//   hang          "--version" never answers: it waits until its standard input closes
//   linger        any other start stays until its standard input closes (a program still running)
// Any other start writes "$CORVANE_UPDATED_FROM ARGS..." and a line break into "started" in the
// folder above its own, as the shell programs of the Linux tests do.
// Standard library and Win32 only, so that a bare copy of the executable runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StandInProgram.h"

namespace {

namespace fs = std::filesystem;

struct Behaviour
{
    std::string answer;
    int exitCode = 0;
    bool hang = false;
    bool linger = false;
};

Behaviour readBehaviour(const fs::path &program)
{
    Behaviour behaviour;
    fs::path answerFile = program;
    answerFile += ".answer";
    std::ifstream in(answerFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("answer=", 0) == 0)
            behaviour.answer = line.substr(7);
        else if (line.rfind("exit=", 0) == 0)
            behaviour.exitCode = std::atoi(line.c_str() + 5);
        else if (line == "hang")
            behaviour.hang = true;
        else if (line == "linger")
            behaviour.linger = true;
    }
    return behaviour;
}

// Blocks until whoever started it closes its standard input, or ends: no timer, no orphan.
void waitForClosedInput()
{
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
}

// Written under another name and renamed, so that a reader never sees half of it.
bool recordStart(const fs::path &program, const std::vector<std::string> &arguments)
{
    const char *from = std::getenv("CORVANE_UPDATED_FROM");
    std::string line = from ? from : "";
    for (const std::string &argument : arguments)
        line += ' ' + argument;
    line += '\n';
    const fs::path target = program.parent_path().parent_path() / "started";
    fs::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << line;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    return !error;
}

} // namespace

int main(int argc, char **argv)
{
    const fs::path program = StandInProgram::ownPath(argv[0]);
    const std::vector<std::string> arguments = StandInProgram::arguments(argc, argv);
    const Behaviour behaviour = readBehaviour(program);

    if (!arguments.empty() && arguments.front() == "--version") {
        if (behaviour.hang) {
            waitForClosedInput();
            return 1;
        }
        std::fputs((behaviour.answer + '\n').c_str(), stdout);
        std::fflush(stdout);
        return behaviour.exitCode;
    }
    if (!recordStart(program, arguments))
        return 2;
    if (behaviour.linger)
        waitForClosedInput();
    return 0;
}

#pragma once
// Runs a program of the build (kelvo-lessons) as its own process with an
// argument list and collects its exit status and output.
#include <string>

#include <QStringList>

namespace kelvo::test {

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not start, crashed or timed out
    std::string out, err;
};

ProgramRun runProgram(const std::string& program, const QStringList& arguments, int timeoutMs = 60000);

}  // namespace kelvo::test

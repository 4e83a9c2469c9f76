/*
 * Keeps one flag, endOnCloseFlag, that tells a close by the user from a close made by code.
 * closeWindowFromCode lowers it around a close, and finishCloseHandling reads it and raises it
 * again. Restarting starts the new process first and then goes through endProgram, which runs the
 * registered steps before it leaves.
 */
#include "program/program_control.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QWidget>

#include "builds/build_profile.h"
#include "platform/fatal_report.h"
#include "platform/install_paths.h"
#include "platform/process_start.h"

namespace kelvo {

namespace {

bool endOnCloseFlag = false;
std::function<void()> programEndForTesting;
std::vector<std::function<void()>> programEndSteps;

}  // namespace

bool endOnClose() { return endOnCloseFlag; }

void setEndOnClose(bool on) { endOnCloseFlag = on; }

void finishCloseHandling()
{
    if (endOnCloseFlag) {
        endProgram();
        // Only reached when a test stands in for the end of the process.
    }
    endOnCloseFlag = true;
}

void closeWindowFromCode(QWidget* window)
{
    if (!window)
        return;
    // close() runs the window's close handling before it returns, so the flag must be down before
    // the call.
    endOnCloseFlag = false;
    window->close();
    endOnCloseFlag = true;
}

void addProgramEndStep(std::function<void()> step) { programEndSteps.push_back(std::move(step)); }

void endProgram()
{
    for (const auto& step : programEndSteps)
        step();
    if (programEndForTesting) {
        programEndForTesting();
        return;
    }
    // _Exit runs no static destructors or atexit handlers and need not flush stdio, so buffered
    // output is written here.
    std::fflush(nullptr);
    std::_Exit(0);
}

void startBuildAndEnd(std::string_view buildName, const std::vector<std::string>& arguments)
{
    const std::string program = paths::executableFile(buildName);
    if (const StartResult started = startProgram(program, arguments, StartWindow::Normal); !started)
        endAfterReport(started.error);
    endProgram();
}

void RestartProgram(const BuildProfile& profile) { startBuildAndEnd(profile.ownExecutable); }

void setProgramEndForTesting(std::function<void()> end) { programEndForTesting = std::move(end); }

}  // namespace kelvo

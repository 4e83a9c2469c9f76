/*
 * Holds the one pointer through which windows reach the registry. It is borrowed, so the registry
 * must outlive its use.
 */
#include "program/program_windows.h"

#include <stdexcept>

namespace kelvo {

namespace {

ProgramWindows* installedWindows = nullptr;

}  // namespace

void setProgramWindows(ProgramWindows* windows) { installedWindows = windows; }

ProgramWindows& programWindows()
{
    if (!installedWindows)
        throw std::logic_error("the program's windows are asked for before they are set");
    return *installedWindows;
}

}  // namespace kelvo

#pragma once
// What each executable (kelvo, kelvo1, kelvo2) runs first. It is small on
// purpose: it reads the screen and, when another build is the one for it,
// starts that build and ends before any of the program's libraries are
// loaded. Otherwise it loads the program (the module "kelvo-program.so" in
// the executable's folder) and runs its own build in this process.
#include <string_view>

#include "builds/build_profile.h"

namespace kelvo {

// The module's entry: runs the named build ("kelvo", "kelvo1", "kelvo2") and
// returns the program's exit status.
inline constexpr const char* programEntryName = "kelvoRunBuild";
using ProgramEntry = int (*)(const char* build, int argc, char** argv);
inline constexpr std::string_view programModuleName = "kelvo-program.so";

int launchBuild(std::string_view build, DispatchColumn column, int argc, char** argv);

}  // namespace kelvo

#pragma once
#include "builds/build_profile.h"

namespace kelvo {

// The whole program for one build: the application, the start-up and the event loop.
int runProgram(int argc, char** argv, const BuildProfile& profile);

}  // namespace kelvo

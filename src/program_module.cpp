// The program as a module the three executables load: each one's launcher
// (startup/launch) calls the entry with its build's name once it knows the
// build stays. Holding all three builds in one module keeps the install to
// one copy of the program.
#include <cstdio>
#include <string_view>

#include "app/run_program.h"
#include "builds/build_profile.h"

extern "C" __attribute__((visibility("default"))) int kelvoRunBuild(const char* build, int argc, char** argv)
{
    const std::string_view name = build ? build : "";
    if (name == "kelvo1")
        return kelvo::runProgram(argc, argv, kelvo::kelvo1Profile());
    if (name == "kelvo2")
        return kelvo::runProgram(argc, argv, kelvo::kelvo2Profile());
    if (name == "kelvo")
        return kelvo::runProgram(argc, argv, kelvo::kelvoProfile());
    std::fprintf(stderr, "kelvo-program.so: no build named \"%.*s\"\n", int(name.size()), name.data());
    return 1;
}

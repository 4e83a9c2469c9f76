#include "startup/launch.h"

#include <dlfcn.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "startup/dispatch.h"
#include "startup/display_screen.h"

extern char** environ;

namespace kelvo {

namespace {

// The folder of the running executable, with a trailing slash.
std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return exe.parent_path().string() + "/";
}

// Starts the build's executable from this one's folder, as the program's own
// hand-over does, passing on the file it was given to open (a lesson pack),
// if any. False when it could not be started.
bool startBuild(const std::string& folder, std::string_view build, char* file)
{
    const std::string program = folder + std::string(build);
    char* const arguments[] = {const_cast<char*>(program.c_str()), file, nullptr};
    pid_t child = 0;
    return posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) == 0;
}

}  // namespace

int launchBuild(std::string_view build, DispatchColumn column, int argc, char** argv)
{
    const std::string folder = executableFolder();
    // Where the screen can be read this early (one monitor on X) and another
    // build is the one for it, that build starts now and this process ends.
    // A start that fails is left to the program, which tries again once it
    // measures the screen and reports what went wrong.
    if (const std::optional<PixelSize> monitor = soleMonitorPixelsBeforeWindows()) {
        const DispatchDecision decision = dispatchFor(column, *monitor);
        if (decision.startBuild && startBuild(folder, *decision.startBuild, argc > 1 ? argv[1] : nullptr))
            return 0;
    }

    const std::string module = folder + std::string(programModuleName);
    void* const program = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!program) {
        std::fprintf(stderr, "%.*s: cannot load the program: %s\n", int(build.size()), build.data(), dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<ProgramEntry>(dlsym(program, programEntryName));
    if (!entry) {
        std::fprintf(stderr, "%.*s: %s has no entry: %s\n", int(build.size()), build.data(), module.c_str(), dlerror());
        return 1;
    }
    return entry(std::string(build).c_str(), argc, argv);
}

}  // namespace kelvo

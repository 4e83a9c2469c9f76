/*
 * Builds paths by appending relative names to the program folder or the lesson library folder.
 * Both folders are found on first use and kept in one shared Found under its mutex, while a
 * library named by QORVAST_ROOT bypasses that store. Both end in a separator, which the plain
 * appending in under relies on.
 */
#include "platform/install_paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <QCoreApplication>


namespace kelvo::paths {

namespace {

#ifdef _WIN32
constexpr char separator = '\\';
constexpr std::string_view executableSuffix = ".exe";
#else
constexpr char separator = '/';
constexpr std::string_view executableSuffix = "";
#endif

std::string inLibrary(std::string_view relative) { return under(libraryFolder(), relative); }
std::string inProgram(std::string_view relative) { return under(programFolder(), relative); }

std::string executableFolder()
{
#ifdef __linux__
    // The link names the running executable without needing an application object;
    // applicationDirPath is the fallback when it cannot be read.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.parent_path().string();
#endif
    return QCoreApplication::applicationDirPath().toStdString();
}

// The program folder never changes while the program runs, and neither does
// the library the environment leads to: both are found once, as paths are
// built for every lesson the list shows.
struct Found {
    std::mutex lock;
    std::optional<std::string> programFolder;
    std::optional<LibraryLocation> library;  // without QORVAST_ROOT
};

Found& found()
{
    static Found instance;
    return instance;
}

}  // namespace

std::string under(std::string folder, std::string_view relative)
{
    // Only the relative part is converted: on Windows "wd/wd.ddt" under "C:\K\" gives
    // "C:\K\wd\wd.ddt".
    for (char c : relative)
        folder += (c == '/') ? separator : c;
    return folder;
}

std::string programFolder()
{
    Found& f = found();
    std::lock_guard guard(f.lock);
    if (!f.programFolder) {
        std::string folder = executableFolder();
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += separator;
        f.programFolder = folder;
    }
    return *f.programFolder;
}

void setProgramFolderForTesting(std::optional<std::string> folder)
{
    Found& f = found();
    std::lock_guard guard(f.lock);
    if (folder && !folder->empty() && folder->back() != '/' && folder->back() != '\\')
        *folder += separator;
    f.programFolder = folder;
    // The library search depends on the program folder, so the kept result must go when that
    // folder changes.
    f.library.reset();
}

LibraryLocation lessonLibrary()
{
    // Read on each call and not kept, so a change of the variable takes effect at once. An empty
    // value counts as unset.
    const char* setting = std::getenv("QORVAST_ROOT");
    if (setting && *setting)
        return findLibrary({setting, {}, {}, {}});
    // Fetched before the lock is taken: programFolder locks the same mutex, which is not
    // recursive, so calling it under the guard would deadlock.
    const std::string program = programFolder();
    Found& f = found();
    std::lock_guard guard(f.lock);
    if (!f.library)
        f.library = findLibrary(LibrarySearch::fromEnvironment(program));
    return *f.library;
}

std::string libraryFolder() { return lessonLibrary().folder; }

std::string databaseFolder() { return inLibrary("wd/"); }
std::string databaseFile() { return inLibrary(databaseName); }
std::string scratchCopyFile() { return inLibrary(scratchCopyName); }
std::string scratchListFile() { return inLibrary(scratchListName); }
std::string mediaFolder() { return inLibrary(mediaFolderName); }
std::string soundFolder() { return inProgram("wv/"); }
std::string errorSoundFile() { return inProgram("wv/ono.wav"); }
std::string documentationFile() { return inProgram("readme.txt"); }
std::string sampleFolder() { return inProgram("samples/"); }

std::string executableFile(std::string_view buildName)
{
    return programFolder() + std::string(buildName) + std::string(executableSuffix);
}

}  // namespace kelvo::paths

/*
 * Decides where the lesson library lives and makes its folders. LibrarySearch::fromEnvironment
 * gathers the inputs, and findLibrary picks a place from them without creating anything;
 * makeLibrary then creates wd and av in the folder it is given. Folder names pass through
 * asFolder, so the chosen location ends in a separator.
 */
#include "platform/library_location.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace kelvo {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

// An empty path stays empty; adding a separator would turn it into the root folder.
std::string asFolder(std::string path)
{
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += separator;
    return path;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string userDataFolder(const LibrarySearch& search)
{
#ifdef _WIN32
    const std::string base = search.dataHome.empty() ? asFolder(search.home) + "AppData\\Local" : search.dataHome;
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const bool usable = !search.dataHome.empty() && search.dataHome.front() == '/';
    // With no usable dataHome and a home of "/home/u", the result is
    // "/home/u/.local/share/qorvast/".
    const std::string base = usable ? search.dataHome : asFolder(search.home) + ".local/share";
#endif
    return asFolder(asFolder(base) + "qorvast");
}

}  // namespace

LibrarySearch LibrarySearch::fromEnvironment(const std::string& programFolder)
{
    LibrarySearch search;
    search.setting = environment("QORVAST_ROOT");
    search.programFolder = programFolder;
#ifdef _WIN32
    search.dataHome = environment("LOCALAPPDATA");
    search.home = environment("USERPROFILE");
#else
    search.dataHome = environment("XDG_DATA_HOME");
    search.home = environment("HOME");
    // Without HOME, the password database gives the effective user's home, the same user
    // canWriteFolder checks for.
    if (search.home.empty()) {
        if (const passwd* user = getpwuid(geteuid()); user && user->pw_dir)
            search.home = user->pw_dir;
    }
#endif
    return search;
}

LibraryLocation findLibrary(const LibrarySearch& search)
{
    if (!search.setting.empty())
        return {asFolder(search.setting), LibraryPlace::Setting};
    // The program folder counts only when its wd exists and is writable, so an install without one
    // falls through to the user's data folder.
    if (canWriteFolder(asFolder(search.programFolder) + "wd"))
        return {asFolder(search.programFolder), LibraryPlace::ProgramFolder};
    return {userDataFolder(search), LibraryPlace::UserData};
}

bool canWriteFolder(const std::string& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
#ifdef _WIN32
    // Mode 2 asks for write permission.
    return _access(folder.c_str(), 2) == 0;
#else
    // The effective user, which is who makes the files.
    return euidaccess(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

FileResult makeLibrary(const std::string& folder)
{
    for (const char* part : {"wd", "av"}) {
        const std::string path = asFolder(folder) + part;
        std::error_code error;
        // Folders that already exist are no error here, so a repeated call succeeds; the check
        // below then catches an existing folder this user cannot write.
        fs::create_directories(path, error);
        if (error)
            return FileResult::failure("Cannot make the lesson library " + folder + ": " + error.message());
        if (!canWriteFolder(path))
            return FileResult::failure("Cannot write the lesson library " + folder + ": " + std::strerror(EACCES) + " (" + path + ")");
    }
    return {};
}

}  // namespace kelvo

#pragma once
// Where this user's lesson library (wd/, av/) lies, apart from the program's
// own folder. In order: the setting QORVAST_ROOT when set; else the program
// folder when this user can write its wd/ (a portable install, the demo root,
// the tests); else the user's own data folder, $XDG_DATA_HOME/qorvast/ (by
// default ~/.local/share/qorvast/), which the start-up makes.
#include <string>

#include "platform/atomic_file.h"

namespace kelvo {

enum class LibraryPlace { Setting, ProgramFolder, UserData };

struct LibraryLocation {
    std::string folder;  // ends in a separator
    LibraryPlace place = LibraryPlace::Setting;
};

// What the search looks at; fromEnvironment fills it from this process.
struct LibrarySearch {
    std::string setting;        // QORVAST_ROOT; empty when not set
    std::string programFolder;  // ends in a separator
    std::string dataHome;       // XDG_DATA_HOME; empty when not set
    std::string home;           // the user's home folder

    static LibrarySearch fromEnvironment(const std::string& programFolder);
};

LibraryLocation findLibrary(const LibrarySearch& search);

// True when this user (the effective user) may make and remove files in the folder.
bool canWriteFolder(const std::string& folder);

// Makes the library's folder, wd/ and av/ where missing, then checks that
// this user can write wd/ and av/. The error names the folder and the
// system's reason.
FileResult makeLibrary(const std::string& folder);

}  // namespace kelvo

#pragma once
// Every path the program uses, built here alone from two folders and the
// relative names under them. The program folder holds the program's own
// files (executables, readme.txt, wv/ono.wav, the sample lessons) and is the
// folder of the running executable. The lesson library (wd/, av/) is found
// as library_location.h says; a portable install, the demo root and the
// tests keep it in the program folder, an installed package in each user's
// own data folder.
#include <optional>
#include <string>
#include <string_view>

#include "platform/library_location.h"

namespace kelvo::paths {

// The folder of the running executable, ending in a separator.
std::string programFolder();
// Tests that stand in for an install steer the program folder; nullopt
// goes back to the executable's folder.
void setProgramFolderForTesting(std::optional<std::string> folder);

// This user's lesson library and where it was found; its folder ends in a separator.
LibraryLocation lessonLibrary();
std::string libraryFolder();

// A relative name ("wd/wd.ddt") under a folder ending in a separator, in
// the system's separators.
std::string under(std::string folder, std::string_view relative);

// The names of a lesson library's files under its folder; every path to
// them is built from these.
inline constexpr std::string_view databaseName = "wd/wd.ddt";
inline constexpr std::string_view scratchCopyName = "wd/wc.ddt";
inline constexpr std::string_view scratchListName = "wd/we.ddt";
inline constexpr std::string_view mediaFolderName = "av/";

// The library's files.
std::string databaseFolder();   // wd/
std::string databaseFile();     // wd/wd.ddt
std::string scratchCopyFile();  // wd/wc.ddt
std::string scratchListFile();  // wd/we.ddt
std::string mediaFolder();      // av/
// The program folder's files.
std::string soundFolder();      // wv/
std::string errorSoundFile();   // wv/ono.wav
std::string documentationFile();  // readme.txt
std::string sampleFolder();       // samples/: the lessons a new library starts with
// An executable of the program folder by its build name ("kelvo1"), with ".exe" on Windows.
std::string executableFile(std::string_view buildName);

}  // namespace kelvo::paths

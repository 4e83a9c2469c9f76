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

// True when a trimmed lesson code can name a file inside av/ and nowhere else:
// not empty, not "." or "..", no '/', '\', ':' and no control character.
bool isSafeMediaCode(std::string_view trimmedCode);

// The name a lesson's files take for its trimmed code: the code's text in
// the system's 8-bit code page (Windows-1252), spelt as the file system
// spells names (UTF-8; on Windows the code page's own bytes). Plain ASCII
// codes stay as they are. Every path to a lesson's
// files is built from this one name, so writing and reading a file always
// meet, and two codes never share a name.
std::string mediaName(std::string_view trimmedCode);

// av/ + mediaName(code) + extension (".jpg", ".mpg", ".txt"); nothing for an
// unsafe code, whose media then count as missing.
std::optional<std::string> mediaFile(std::string_view trimmedCode, std::string_view extension);

// The extensions a lesson's video may have, in the order they are tried:
// first the MPEG file the database names, then today's common containers.
inline constexpr std::string_view lessonVideoExtensions[] = {".mpg", ".mp4", ".m4v", ".mkv", ".webm", ".mov", ".avi"};

// The lesson's video: av/<code>.mpg when that file is there, else the first
// of the other lessonVideoExtensions present as a file; when none is there,
// the .mpg path (whose load then fails as for any missing video). Nothing
// for an unsafe code.
std::optional<std::string> lessonVideoFile(std::string_view trimmedCode);

}  // namespace kelvo::paths

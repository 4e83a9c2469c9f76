#pragma once
// Every path of the install tree, built from the install root and the tree's
// relative names. The root is the setting QORVAST_ROOT (an environment
// variable); without it, c:\qorvast\ on Windows and /opt/qorvast/ elsewhere.
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::paths {

// The install root, always ending in a separator.
std::string root();

std::string databaseFolder();   // wd/
std::string databaseFile();     // wd/wd.ddt
std::string scratchCopyFile();  // wd/wc.ddt
std::string scratchListFile();  // wd/we.ddt
std::string mediaFolder();      // av/
std::string soundFolder();      // wv/
std::string errorSoundFile();   // wv/ono.wav
std::string documentationFile();  // readme.txt
// An executable of the install root by its build name ("kelvo1"), with ".exe" on Windows.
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

}  // namespace kelvo::paths

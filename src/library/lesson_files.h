#pragma once
// A lesson's files in av/: the name they take for a code, the paths to
// them, the lesson's video, and which files of av/ are the lesson's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_files.h"

namespace kelvo {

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
std::optional<std::string> mediaFile(std::string_view trimmedCode, std::string_view extension,
                                     const LibraryFiles& files = LibraryFiles::installed());

// The extensions a lesson's video may have, in the order they are tried:
// first the MPEG file the database names, then today's common containers.
inline constexpr std::string_view lessonVideoExtensions[] = {".mpg", ".mp4", ".m4v", ".mkv", ".webm", ".mov", ".avi"};

// The lesson's video: av/<code>.mpg when that file is there, else the first
// of the other lessonVideoExtensions present as a file; when none is there,
// the .mpg path (whose load then fails as for any missing video). Nothing
// for an unsafe code.
std::optional<std::string> lessonVideoFile(std::string_view trimmedCode,
                                           const LibraryFiles& files = LibraryFiles::installed());

// Whether a file name of av/ is the lesson's: it begins with the lesson's
// name and a dot ("A-1" takes A-1.jpg, A-1.mpg, A-1.txt, A-1.xyz, never
// A-10.jpg), and no other lesson with a longer code has its name and a dot at
// the start of it (with lessons B-9 and B-9.5, B-9.5.jpg is B-9.5's, not
// B-9's). The code's characters match literally (no wildcards) and letter
// case counts. lessonCodes: the trimmed codes of the library's lessons (the
// lesson's own may be among them or not).
bool isLessonFileName(std::string_view fileName, std::string_view trimmedCode,
                      const std::vector<std::string>& lessonCodes);

// A lesson's media files: the regular files directly in av/ that are the
// lesson's (isLessonFileName, with the lessons of the library's database; a
// missing or unreadable database has none). A code that could name a file
// outside av/ (isSafeMediaCode) has no media files. Sorted by name.
std::vector<std::string> lessonMediaFiles(std::string_view trimmedCode,
                                          const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo

#pragma once
// What a new lesson's code and description must be. Each check gives the
// reason it refuses, in one line for a person to read, or "" when the value
// is fine; the command prints it and the window's dialog shows it.
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

namespace kelvo {

constexpr int maxLessonCodeLength = 12;
constexpr int maxLessonDescriptionLength = 80;

// A new lesson's code as typed and in the 8-bit bytes (Windows-1252) the
// library keeps and names its files by, converted once where it comes in.
struct NewLessonCode {
    explicit NewLessonCode(const QString& typed);
    QString text;
    std::string bytes;
};

// A code: 1 to 12 characters, all in Windows-1252; the first a level letter
// A to I; no blank at its end (the record would lose it); no dot (a
// lesson's files are its code, a dot and the rest, so a code with a dot
// would name another lesson's files); one that can name a file in av/ and
// nowhere else; and not taken (takenCodeRefusal). existingCodes: the trimmed
// 8-bit codes of the library's lessons.
std::string codeRefusal(const NewLessonCode& code, const std::vector<std::string>& existingCodes);
std::string codeRefusal(const QString& code, const std::vector<std::string>& existingCodes);

// A code already taken: one an existing lesson has, compared without regard
// to letter case (two files whose names differ only in case collide on
// Windows).
std::string takenCodeRefusal(const QString& code, const std::vector<std::string>& existingCodes);

// A description: at most 80 characters, all in Windows-1252, with no line
// break, TAB or other control character.
std::string descriptionRefusal(const QString& description);

// The code and description the window's dialog offers for a video file:
// from its base name, "B-12 Waltz basics.mp4" gives "B-12" and
// "Waltz basics". Each is filled in only where it passes its check (the code
// also not taken), else left empty for the user.
struct SuggestedLesson {
    QString code;
    QString description;
};
SuggestedLesson suggestLesson(const QString& videoFileName, const std::vector<std::string>& existingCodes);

// The extension a lesson's video takes in av/ for the file it comes from:
// ".mpg" for MPEG program and transport streams (.mpg .mpeg .vob .ts .mts
// .m2ts), the lower-case extension for the other lesson containers (.mp4
// .m4v .mkv .webm .mov .avi), "" for anything else.
std::string storedVideoExtension(const QString& videoFileName);

// Every extension (lower case, without the dot) storedVideoExtension takes:
// the MPEG streams first, then the other lesson containers.
const QStringList& addableVideoExtensions();

}  // namespace kelvo

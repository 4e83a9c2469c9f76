#pragma once
// A lesson's notes: av/<code>.txt, 8-bit text with CR LF line ends, kept
// exactly as the user wrote it.
//
// Reading gives the file's text as it stands: CR LF become line breaks ("\n")
// and one final CR LF is dropped. Writing gives the text with CR LF line ends
// and one final CR LF, through the atomic replace, so a failed save never
// truncates the old notes. Opening and saving unchanged leaves a CR LF file
// byte-identical; an empty text saves as CR LF alone. The notes of "A-0" are
// never written.
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// av/<code>.txt; nothing for a code that could name a file outside av/.
std::optional<std::string> notesFilePath(std::string_view trimmedCode,
                                         const LibraryFiles& files = LibraryFiles::installed());

// Text of a notes file's bytes and back (Windows-1252 decoded/encoded).
QString notesTextFromBytes(std::string_view bytes);
std::string notesBytesFromText(const QString& text);

// The text for the notes box; a missing or unreadable file gives "".
QString readLessonNotes(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());

struct NotesSave {
    FileResult result;     // file and the system's reason when the save failed
    bool written = false;  // false for "A-0" (never written) and on failure
};
// Saves the text as the lesson's notes. "A-0" writes nothing and succeeds; a
// code that cannot name a file in av/ is an error.
NotesSave writeLessonNotes(std::string_view trimmedCode, const QString& text,
                           const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo

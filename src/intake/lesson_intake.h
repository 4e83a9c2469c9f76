#pragma once
// Putting lessons into a library and taking them out, for the command and the
// lesson window: add one lesson from a video file, list, and remove. Every
// change of wd.ddt holds the library lock (library/library_lock.h) and goes
// through the atomic replace.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

enum class IntakeOutcome { Done, Refused, Cancelled };

struct IntakeResult {
    IntakeOutcome outcome = IntakeOutcome::Done;
    std::string reason;  // one line for a person: why it was refused ("" when done)
    int slot = 0;        // the slot the lesson went in (add), 0 otherwise
    bool done() const { return outcome == IntakeOutcome::Done; }
    static IntakeResult refused(std::string why) { return {IntakeOutcome::Refused, std::move(why), 0}; }
};

// Bytes of the video copied so far of the whole; returning false cancels the
// add, which then leaves nothing behind.
using CopyProgress = std::function<bool(std::uint64_t copied, std::uint64_t total)>;

struct LessonToAdd {
    QString video;        // the file copied (never moved) into av/
    QString code;
    QString description;
    QString picture;      // an image file for av/<code>.jpg; empty: a frame of the video
};

// Adds one lesson: checks code, description, free slot, video and picture
// (the engine looks at the video while it is copied to its temporary name);
// then puts in place, in this order, the video (av/<code>.<ext>), the picture
// (av/<code>.jpg) and the record in the slot a new lesson takes
// (LessonTable::slotForNewLesson: FirstFreeSlot, or slot 1 in a library
// without a lesson). Files a killed add of the code left in av/ go first. Each file goes to a
// temporary name first and is renamed into place; a refusal, a failure or a
// cancel at any step removes what this add wrote and leaves wd.ddt byte for
// byte as it was.
IntakeResult addLesson(const LessonToAdd& lesson, const CopyProgress& progress = {},
                       const LibraryFiles& files = LibraryFiles::installed());

// The trimmed 8-bit codes of the library's lessons, for the checks of
// lesson_rules.h; a library without a database has none.
std::vector<std::string> existingLessonCodes(const LibraryFiles& files = LibraryFiles::installed());

struct ListedLesson {
    int slot = 0;
    std::string code;         // trimmed, 8-bit (Windows-1252)
    std::string description;  // trailing blanks removed, 8-bit
};
struct LessonListing {
    FileResult result;
    std::vector<ListedLesson> lessons;  // in slot order
};
LessonListing listLessons(const LibraryFiles& files = LibraryFiles::installed());

// The lesson window's deletion as one locked step: the media files, the
// record, the pack and the sort. "A-0" is refused as in the window, and so
// is a code no lesson has.
IntakeResult removeLesson(const QString& code, const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo

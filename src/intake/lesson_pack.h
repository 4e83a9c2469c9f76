#pragma once
// Lesson packs (.kelvo): one tar archive, written and read with libarchive,
// holding "kelvo-pack.txt" (the manifest: format version; per lesson its
// code, description and file names) and each lesson's files from av/ under
// "av/". Import never writes outside av/ and wd/, whatever names, links or
// sizes the archive declares.
#include <string>
#include <vector>

#include <QString>

#include "intake/lesson_intake.h"
#include "library/library_files.h"

namespace kelvo {

constexpr int lessonPackFormatVersion = 1;

// Writes the lessons with the given codes, each with every av/<code>. file,
// into a new pack at packPath (through a temporary file and rename). A code
// no lesson has refuses the whole export. Without withPracticeFiles a lesson
// brings only its video, picture, notes and beat grid, not the practice
// tools and takes kept beside them.
IntakeResult exportLessons(const std::vector<QString>& codes, const QString& packPath,
                           const LibraryFiles& files = LibraryFiles::installed(), bool withPracticeFiles = true);

// Whether a file of av/ is one of the lesson's own (video, picture, notes,
// beat grid) rather than something kept for practice; name is "<media name>.<rest>".
bool isLessonOwnFile(const std::string& name, const std::string& mediaName);

struct ImportedLesson {
    QString code;
    IntakeResult result;  // each lesson is added as addLesson adds it
};
struct ImportReport {
    // Refused: the pack as a whole (unreadable, unsafe) and nothing added; only
    // a pack that fails its second read after passing every check (changed or
    // damaged meanwhile) keeps the lessons this report lists as done.
    IntakeResult pack;
    std::vector<ImportedLesson> lessons;  // one per lesson of the manifest, in its order
    bool stopped = false;                 // the progress asked to stop; lessons not reached are Cancelled
    bool allDone() const;
};

// Checks the whole pack first (every entry's name, kind and size, and the
// free space); a pack that fails any check is refused whole and nothing is
// written. Then reads it once more, each file to a temporary name beside its
// place in av/, and adds each lesson, in the manifest's order, as soon as
// its files are all there, as addLesson adds one.
//
// progress is told the bytes of lesson files read so far of the whole; when
// it returns false the import stops: the lesson whose files were being read
// leaves nothing behind, the lessons added before it stay, and the rest are
// reported Cancelled.
ImportReport importPack(const QString& packPath, const LibraryFiles& files = LibraryFiles::installed(),
                        const CopyProgress& progress = {});

}  // namespace kelvo

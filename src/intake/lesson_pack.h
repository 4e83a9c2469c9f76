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
// no lesson has refuses the whole export.
IntakeResult exportLessons(const std::vector<QString>& codes, const QString& packPath,
                           const LibraryFiles& files = LibraryFiles::installed());

struct ImportedLesson {
    QString code;
    IntakeResult result;  // each lesson is added as addLesson adds it
};
struct ImportReport {
    IntakeResult pack;                    // refused: the pack as a whole (unreadable, unsafe); nothing added
    std::vector<ImportedLesson> lessons;  // one per lesson of the manifest, in its order
    bool allDone() const;
};
ImportReport importPack(const QString& packPath, const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo

#include "library/sample_lessons.h"

#include <algorithm>
#include <filesystem>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/library_lock.h"

namespace kelvo {

FileResult addSampleLessons(const LibraryFiles& samples, const LibraryFiles& library)
{
    const LibraryLock lock(library);
    if (!lock.result())
        return lock.result();
    // The sample database is read without opening it for writing: the program folder is read-only.
    const WholeFile sampleDatabase = readWholeDatabase(samples.database);
    if (!sampleDatabase.result)
        return sampleDatabase.result;
    const SlotImage sampleSlots(sampleDatabase.bytes);

    std::string database;
    for (int slot = 1; slot <= std::min(sampleSlots.slotsInFile(), lessonSlotCount); ++slot) {
        const LessonRecord record = sampleSlots.record(slot);
        const std::string_view code = trimCode(record.code());
        if (isEmptyByTrimmedCode(code))
            continue;
        for (const std::string& sample : lessonMediaFiles(code, samples)) {
            const std::string name = std::filesystem::path(sample).filename().string();
            if (const FileResult copied = copyFileOver(sample, library.mediaFolder + name); !copied)
                return copied;
        }
        database += record.bytes();
    }
    return replaceFileContents(library.database, database);
}

}  // namespace kelvo

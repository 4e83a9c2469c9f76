/*
 * Fills a new lesson library from the program folder's samples. prepareUserLibrary decides whether
 * a fill is due; addSampleLessons then hands rewriteDatabase a callback that copies each lesson's
 * media files and gathers the records into the bytes of the new database. The bytes are returned
 * only after the last copy has succeeded.
 */
#include "library/sample_lessons.h"

#include <algorithm>
#include <filesystem>

#include <QByteArray>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/database_rewrite.h"
#include "library/lesson_files.h"
#include "platform/install_paths.h"

namespace kelvo {

FileResult addSampleLessons(const LibraryFiles& samples, const LibraryFiles& library)
{
    const auto fill = [&](const std::string&) -> DatabaseChange {
        // The sample database is read without opening it for writing: the program folder is read-only.
        const WholeFile sampleDatabase = readWholeDatabase(samples.database);
        if (!sampleDatabase.result)
            return {sampleDatabase.result, std::nullopt};
        const SlotImage sampleSlots(sampleDatabase.bytes);
        std::string database;
        // The smaller bound wins: a sample file of 40 slots is read to slot 40, a longer one no
        // further than lessonSlotCount.
        for (int slot = 1; slot <= std::min(sampleSlots.slotsInFile(), lessonSlotCount); ++slot) {
            const LessonRecord record = sampleSlots.record(slot);
            const std::string_view code = trimCode(record.code());
            if (isEmptyByTrimmedCode(code))
                continue;
            for (const std::string& sample : lessonMediaFiles(code, samples)) {
                const std::string name = std::filesystem::path(sample).filename().string();
                // A failed copy ends the fill with its error and no database bytes.
                if (const FileResult copied = copyFileOver(sample, library.mediaFolder + name); !copied)
                    return {copied, std::nullopt};
            }
            // Appending closes gaps: samples in slots 2 and 5 become records 1 and 2.
            database += record.bytes();
        }
        return {{}, std::move(database)};
    };
    return rewriteDatabase(library, fill, {.missingReadsEmpty = true, .writesScratchCopy = false});
}

FileResult prepareUserLibrary()
{
    const LibraryLocation library = paths::lessonLibrary();
    if (library.place != LibraryPlace::UserData)
        return {};
    std::error_code error;
    // Asked before the folders are made. With an error_code a check that fails does not throw but
    // reads as "not there", so the library then counts as new.
    const bool isNew = !std::filesystem::exists(paths::databaseFile(), error);
    if (FileResult made = makeLibrary(library.folder); !made)
        return made;
    if (!isNew || qgetenv("KELVO_NO_SAMPLES") == "1")
        return {};
    const LibraryFiles samples = LibraryFiles::samples();
    // A program folder without samples is no error: the library starts without them.
    if (!std::filesystem::exists(samples.database, error))
        return {};
    if (FileResult filled = addSampleLessons(samples, LibraryFiles::installed()); !filled)
        return FileResult::failure("Cannot fill the lesson library " + library.folder +
                                   " with the sample lessons: " + filled.error);
    return {};
}

}  // namespace kelvo

#include "app/library_start.h"

#include <filesystem>

#include <QByteArray>

#include "library/library_files.h"
#include "library/sample_lessons.h"
#include "platform/fatal_report.h"
#include "platform/install_paths.h"

namespace kelvo {

void prepareLessonLibrary()
{
    // A library named by QORVAST_ROOT or kept in the program folder is used
    // as it stands; only the one in the user's data folder is the program's to make.
    const LibraryLocation library = paths::lessonLibrary();
    if (library.place != LibraryPlace::UserData)
        return;
    std::error_code error;
    const bool isNew = !std::filesystem::exists(paths::databaseFile(), error);
    if (const FileResult made = makeLibrary(library.folder); !made)
        endAfterReport(made.error);
    if (!isNew || qgetenv("KELVO_NO_SAMPLES") == "1")
        return;
    const LibraryFiles samples = LibraryFiles::samples();
    if (!std::filesystem::exists(samples.database, error))
        return;
    if (const FileResult filled = addSampleLessons(samples, LibraryFiles::installed()); !filled)
        endAfterReport("Cannot fill the lesson library " + library.folder + " with the sample lessons: " + filled.error);
}

}  // namespace kelvo

// Every rewrite of the library under every file system fault it can meet: a
// read-only wd or av folder, a full disk (a real tmpfs and the injected write
// failure), a scratch file that cannot be made and a database that is a
// folder. A failed rewrite reports the file and the reason and leaves wd.ddt
// and the notes as they were; a rewrite the fault does not touch gives its
// normal result; no temporary file stays behind either way.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/lesson_deletion.h"
#include "library/notes_file.h"
#include "library/record_file.h"
#include "library/sort_file.h"
#include "support/temp_install_root.h"
#include "unit/library/library_fixture.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

enum class Rewrite {
    sort,           // SortFile
    pack,           // PackFile
    removeRecord,   // removeLessonRecord
    deleteLesson,   // media files, removeLessonRecord, SortFile: the window's deletion
    notes,          // writeLessonNotes
    listPos,        // saveListPos on a database with its state record
    listPosExtend,  // saveListPos on a 999-record database: the state record is appended
};

enum class Fault {
    readOnlyWd,
    readOnlyAv,
    writeFails,          // the injected write failure of the atomic replace
    diskFull,            // a tmpfs without a free byte
    diskFullButScratch,  // a tmpfs with room for we.ddt and the notes, not for a database copy
    scratchCopyFolder,   // a folder named wc.ddt
    scratchListFolder,   // a folder named we.ddt
    databaseFolder,      // wd.ddt is a folder
};

enum class Outcome {
    kept,      // fails; wd.ddt and the notes keep their bytes
    done,      // succeeds with the rewrite's normal result
    halfDone,  // the deletion: the record is removed, then the sort fails
};

struct Cell {
    Rewrite rewrite;
    Fault fault;
    Outcome outcome;
    const char* fileInError = "";    // a file the report names
    const char* reasonInError = "";  // the system's reason in the report
};

const char* nameOf(Rewrite r)
{
    switch (r) {
    case Rewrite::sort: return "Sort";
    case Rewrite::pack: return "Pack";
    case Rewrite::removeRecord: return "RemoveRecord";
    case Rewrite::deleteLesson: return "DeleteLesson";
    case Rewrite::notes: return "Notes";
    case Rewrite::listPos: return "ListPos";
    case Rewrite::listPosExtend: return "ListPosExtend";
    }
    return "";
}

const char* nameOf(Fault f)
{
    switch (f) {
    case Fault::readOnlyWd: return "ReadOnlyWd";
    case Fault::readOnlyAv: return "ReadOnlyAv";
    case Fault::writeFails: return "WriteFails";
    case Fault::diskFull: return "DiskFull";
    case Fault::diskFullButScratch: return "DiskFullButScratch";
    case Fault::scratchCopyFolder: return "WcIsFolder";
    case Fault::scratchListFolder: return "WeIsFolder";
    case Fault::databaseFolder: return "WdIsFolder";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << nameOf(c.rewrite) << "/" << nameOf(c.fault); }

constexpr const char* denied = "Permission denied";
constexpr const char* noSpace = "No space left on device";

// The lesson the deletion takes (slot 3, with a picture) and the one whose notes are saved.
constexpr const char* deletedCode = "C-1";
constexpr int deletedSlot = 3;
constexpr const char* notedCode = "A-1";
constexpr int savedListIndex = 7;
const QString newNotes = QStringLiteral("new notes\nsecond line");
const std::string oldNotesA = "old notes of A-1\r\n";
const std::string oldNotesB = "old notes of B-1\r\n";

std::string startDatabase(Rewrite rewrite)
{
    const std::string full = fixtureDatabase({{1, "D-1", "dee"}, {2, "A-1", "ay"}, {3, deletedCode, "cee"},
                                              {5, "B-1", "bee"}});
    if (rewrite == Rewrite::listPosExtend)
        return full.substr(0, static_cast<std::size_t>(lessonSlotCount) * LessonRecord::length);
    return full;
}

// wd.ddt after the rewrite succeeded (or, for halfDone, after its first step).
std::string resultDatabase(Rewrite rewrite, Outcome outcome)
{
    const std::string before = startDatabase(rewrite);
    switch (rewrite) {
    case Rewrite::sort: return sortDatabase(before).database;
    case Rewrite::pack: return packDatabase(before);
    case Rewrite::removeRecord: return databaseWithoutSlot(before, deletedSlot);
    case Rewrite::deleteLesson:
        return outcome == Outcome::halfDone ? databaseWithoutSlot(before, deletedSlot)
                                            : sortDatabase(databaseWithoutSlot(before, deletedSlot)).database;
    case Rewrite::notes: return before;
    case Rewrite::listPos:
    case Rewrite::listPosExtend: {
        std::string after = before;
        after.resize(static_cast<std::size_t>(stateRecordNumber) * LessonRecord::length, ' ');
        LessonRecord state = recordAt(after, stateRecordNumber);
        state.setListPos(formatListPos(savedListIndex));
        after.replace(static_cast<std::size_t>(stateRecordNumber - 1) * LessonRecord::length, LessonRecord::length,
                      state.bytes());
        return after;
    }
    }
    return before;
}

FileResult run(Rewrite rewrite, const LibraryFiles& files)
{
    switch (rewrite) {
    case Rewrite::sort: return SortFile(files);
    case Rewrite::pack: return PackFile(files);
    case Rewrite::removeRecord: return removeLessonRecord(deletedCode, files).result;
    case Rewrite::deleteLesson: {
        // As the window runs it: a media file that cannot be deleted is passed over.
        deleteLessonMediaFiles(deletedCode, files);
        if (const SlotSearch removal = removeLessonRecord(deletedCode, files); !removal.result)
            return removal.result;
        return SortFile(files);
    }
    case Rewrite::notes: return writeLessonNotes(notedCode, newNotes, files).result;
    case Rewrite::listPos:
    case Rewrite::listPosExtend: return saveListPos(files.database, savedListIndex);
    }
    return FileResult::failure("no such rewrite");
}

class RewriteFaults : public ::testing::TestWithParam<Cell> {
protected:
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }

    void writeLibrary(const std::string& top)
    {
        for (const char* folder : {"wd", "av", "wv"})
            fs::create_directories(top + folder);
        if (GetParam().fault == Fault::databaseFolder) {
            fs::create_directory(files.database);
        } else {
            writeWholeFile(files.database, startDatabase(GetParam().rewrite));
        }
        writeWholeFile(files.mediaFolder + "A-1.txt", oldNotesA);
        writeWholeFile(files.mediaFolder + "B-1.txt", oldNotesB);
        writeWholeFile(files.mediaFolder + std::string(deletedCode) + ".jpg", "picture");
        if (GetParam().fault == Fault::scratchCopyFolder)
            fs::create_directory(files.scratchCopy);
        if (GetParam().fault == Fault::scratchListFolder)
            fs::create_directory(files.scratchList);
    }

    TempInstallRoot root;
    LibraryFiles files = libraryFilesUnder(root.path());
};

TEST_P(RewriteFaults, FailsCleanlyOrSucceeds)
{
    const Cell cell = GetParam();
    std::unique_ptr<RamDisk> disk;
    if (cell.fault == Fault::diskFull || cell.fault == Fault::diskFullButScratch) {
        disk = std::make_unique<RamDisk>(root.path(), 4u << 20);
        if (!disk->mounted())
            GTEST_SKIP() << "no tmpfs for a full disk (" << disk->reason()
                         << "); the injected write failure stands in for it";
    }
    writeLibrary(root.path());
    if (disk)
        ASSERT_TRUE(disk->fillLeaving(cell.fault == Fault::diskFull ? 0 : 256u << 10));

    FileResult result;
    switch (cell.fault) {
    case Fault::readOnlyWd:
        result = runWithReadOnlyFolderOfOwner(root.path(), root.file("wd"), [&] { return run(cell.rewrite, files); });
        break;
    case Fault::readOnlyAv:
        result = runWithReadOnlyFolderOfOwner(root.path(), root.file("av"), [&] { return run(cell.rewrite, files); });
        break;
    case Fault::writeFails:
        setReplaceWriteLimitForTesting(10);
        result = run(cell.rewrite, files);
        setReplaceWriteLimitForTesting(std::nullopt);
        break;
    default:
        result = run(cell.rewrite, files);
        break;
    }

    if (cell.outcome == Outcome::done) {
        EXPECT_TRUE(result) << result.error;
    } else {
        ASSERT_FALSE(result);
        EXPECT_NE(result.error.find(cell.fileInError), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(cell.reasonInError), std::string::npos) << result.error;
    }

    if (cell.fault == Fault::databaseFolder) {
        EXPECT_TRUE(fs::is_directory(files.database));
        EXPECT_TRUE(fs::is_empty(files.database));
    } else {
        const std::string expected =
            cell.outcome == Outcome::kept ? startDatabase(cell.rewrite) : resultDatabase(cell.rewrite, cell.outcome);
        const std::string after = readWholeFile(files.database);
        EXPECT_EQ(after.size(), expected.size());
        EXPECT_TRUE(after == expected) << "wd.ddt differs from the expected bytes";
    }
    const bool notesSaved = cell.rewrite == Rewrite::notes && cell.outcome == Outcome::done;
    EXPECT_EQ(readWholeFile(files.mediaFolder + "A-1.txt"), notesSaved ? notesBytesFromText(newNotes) : oldNotesA);
    EXPECT_EQ(readWholeFile(files.mediaFolder + "B-1.txt"), oldNotesB);
    // The deletion's media go first and are passed over when they cannot go.
    const bool pictureGone = cell.rewrite == Rewrite::deleteLesson && cell.fault != Fault::readOnlyAv;
    EXPECT_EQ(fileExists(files.mediaFolder + std::string(deletedCode) + ".jpg"), !pictureGone);

    EXPECT_EQ(temporaryFilesIn(root.file("wd")), std::vector<std::string>{});
    EXPECT_EQ(temporaryFilesIn(root.file("av")), std::vector<std::string>{});
    if (cell.fault == Fault::scratchCopyFolder)
        EXPECT_TRUE(fs::is_empty(files.scratchCopy));
    if (cell.fault == Fault::scratchListFolder)
        EXPECT_TRUE(fs::is_empty(files.scratchList));
}

using O = Outcome;
using R = Rewrite;
using F = Fault;

INSTANTIATE_TEST_SUITE_P(Table, RewriteFaults, ::testing::Values(
    // A read-only database folder: nothing can be created in it. The state
    // record is written in place, which the folder's mode does not stop.
    Cell{R::sort, F::readOnlyWd, O::kept, "we.ddt", denied},
    Cell{R::pack, F::readOnlyWd, O::kept, "wc.ddt", denied},
    Cell{R::removeRecord, F::readOnlyWd, O::kept, "wc.ddt", denied},
    Cell{R::deleteLesson, F::readOnlyWd, O::kept, "wc.ddt", denied},
    Cell{R::notes, F::readOnlyWd, O::done},
    Cell{R::listPos, F::readOnlyWd, O::done},
    Cell{R::listPosExtend, F::readOnlyWd, O::done},
    // A read-only media folder: only the notes and the deletion's picture are stopped.
    Cell{R::sort, F::readOnlyAv, O::done},
    Cell{R::pack, F::readOnlyAv, O::done},
    Cell{R::removeRecord, F::readOnlyAv, O::done},
    Cell{R::deleteLesson, F::readOnlyAv, O::done},
    Cell{R::notes, F::readOnlyAv, O::kept, "A-1.txt", denied},
    Cell{R::listPos, F::readOnlyAv, O::done},
    Cell{R::listPosExtend, F::readOnlyAv, O::done},
    // The atomic replace fails after 10 bytes; the state record does not go through it.
    Cell{R::sort, F::writeFails, O::kept, "wc.ddt", noSpace},
    Cell{R::pack, F::writeFails, O::kept, "wc.ddt", noSpace},
    Cell{R::removeRecord, F::writeFails, O::kept, "wc.ddt", noSpace},
    Cell{R::deleteLesson, F::writeFails, O::kept, "wc.ddt", noSpace},
    Cell{R::notes, F::writeFails, O::kept, "A-1.txt", noSpace},
    Cell{R::listPos, F::writeFails, O::done},
    Cell{R::listPosExtend, F::writeFails, O::done},
    // A disk without a free byte: the state record is overwritten in place, but cannot be appended.
    Cell{R::sort, F::diskFull, O::kept, "we.ddt", noSpace},
    Cell{R::pack, F::diskFull, O::kept, "wc.ddt", noSpace},
    Cell{R::removeRecord, F::diskFull, O::kept, "wc.ddt", noSpace},
    Cell{R::deleteLesson, F::diskFull, O::kept, "wc.ddt", noSpace},
    Cell{R::notes, F::diskFull, O::kept, "A-1.txt", noSpace},
    Cell{R::listPos, F::diskFull, O::done},
    Cell{R::listPosExtend, F::diskFull, O::kept, "wd.ddt", noSpace},
    // Room for the scratch list and the notes, none for a copy of the database.
    Cell{R::sort, F::diskFullButScratch, O::kept, "wc.ddt", noSpace},
    Cell{R::pack, F::diskFullButScratch, O::kept, "wc.ddt", noSpace},
    Cell{R::removeRecord, F::diskFullButScratch, O::kept, "wc.ddt", noSpace},
    Cell{R::deleteLesson, F::diskFullButScratch, O::kept, "wc.ddt", noSpace},
    Cell{R::notes, F::diskFullButScratch, O::done},
    Cell{R::listPos, F::diskFullButScratch, O::done},
    Cell{R::listPosExtend, F::diskFullButScratch, O::kept, "wd.ddt", noSpace},
    // A folder where wc.ddt belongs.
    Cell{R::sort, F::scratchCopyFolder, O::kept, "wc.ddt", "Is a directory"},
    Cell{R::pack, F::scratchCopyFolder, O::kept, "wc.ddt", "Is a directory"},
    Cell{R::removeRecord, F::scratchCopyFolder, O::kept, "wc.ddt", "Is a directory"},
    Cell{R::deleteLesson, F::scratchCopyFolder, O::kept, "wc.ddt", "Is a directory"},
    Cell{R::notes, F::scratchCopyFolder, O::done},
    Cell{R::listPos, F::scratchCopyFolder, O::done},
    // A folder where we.ddt belongs: only the sort writes it, so the deletion
    // removes the record and then fails at its sort.
    Cell{R::sort, F::scratchListFolder, O::kept, "we.ddt", "folder"},
    Cell{R::pack, F::scratchListFolder, O::done},
    Cell{R::removeRecord, F::scratchListFolder, O::done},
    Cell{R::deleteLesson, F::scratchListFolder, O::halfDone, "we.ddt", "folder"},
    Cell{R::notes, F::scratchListFolder, O::done},
    Cell{R::listPos, F::scratchListFolder, O::done},
    // wd.ddt is a folder: every database rewrite fails and leaves it a folder.
    Cell{R::sort, F::databaseFolder, O::kept, "wd.ddt", "directory"},
    Cell{R::pack, F::databaseFolder, O::kept, "wd.ddt", "directory"},
    Cell{R::removeRecord, F::databaseFolder, O::kept, "wd.ddt", "directory"},
    Cell{R::deleteLesson, F::databaseFolder, O::kept, "wd.ddt", "directory"},
    Cell{R::notes, F::databaseFolder, O::done},
    Cell{R::listPos, F::databaseFolder, O::kept, "wd.ddt", "folder"}),
    [](const ::testing::TestParamInfo<Cell>& info) {
        return std::string(nameOf(info.param.rewrite)) + "_" + nameOf(info.param.fault);
    });

}  // namespace
}  // namespace kelvo::test

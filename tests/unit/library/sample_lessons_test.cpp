// Filling a new library with the sample lessons: records packed in the
// samples' slot order, every file of each lesson copied, nothing else, and
// the read-only sample library left as it was.
#include <filesystem>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "library/lesson_deletion.h"
#include "library/lesson_table.h"
#include "library/sample_lessons.h"
#include "library_fixture.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// Holds two libraries: a read-only sample library in a folder of its own, and the installed one
// under root that the tests fill from it.
class SampleLessons : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = sampleDir.path().toStdString() + "/";
        samples = {folder + "wd/wd.ddt", folder + "wd/wc.ddt", folder + "wd/we.ddt", folder + "av/"};
        fs::create_directories(folder + "wd");
        fs::create_directories(folder + "av");
        // Lessons in slots 1, 2 and 5, empty slots between them.
        test::writeWholeFile(samples.database, test::fixtureDatabase({{1, "C-1", "Natural turn"},
                                                                     {2, "A-0", "Welcome"},
                                                                     {5, "B-1  ", "Box step"}}));
        // B-10.jpg and Z-9.jpg belong to no sample lesson and must stay behind. B-10 begins like
        // B-1, so matching files by the start of the name would wrongly copy it. The code of slot
        // 5 is stored with trailing blanks, which must be dropped to find the B-1 files.
        for (const char* name : {"C-1.jpg", "C-1.mpg", "A-0.jpg", "A-0.txt", "B-1.jpg", "B-1.practice", "B-10.jpg", "Z-9.jpg"})
            test::writeWholeFile(samples.mediaFolder + name, std::string("bytes of ") + name);
        // With the write bits gone from the files and both subfolders, a fill that tries to write
        // among the samples fails instead of passing unnoticed.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
    // Files can be deleted only from a folder that is writable, so the owner's write bit must
    // return before QTemporaryDir removes the tree.
    void TearDown() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(sampleDir.path().toStdString()))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }

    // A snapshot of paths and file contents, with an empty string standing for a folder; two
    // snapshots are equal when nothing was added, removed or changed.
    std::vector<std::pair<std::string, std::string>> sampleTree() const
    {
        std::vector<std::pair<std::string, std::string>> tree;
        for (const auto& entry : fs::recursive_directory_iterator(sampleDir.path().toStdString()))
            tree.emplace_back(entry.path().string(), entry.is_regular_file() ? test::readWholeFile(entry.path().string()) : "");
        // Directory iteration has no fixed order, so the entries are sorted to make snapshots
        // comparable.
        std::sort(tree.begin(), tree.end());
        return tree;
    }

    QTemporaryDir sampleDir;
    LibraryFiles samples;
    test::TempInstallRoot root;
};

TEST_F(SampleLessons, ANewLibraryGetsEveryLessonsRecordAndFiles)
{
    const auto before = sampleTree();
    const FileResult filled = addSampleLessons(samples, LibraryFiles::installed());
    ASSERT_TRUE(filled) << filled.error;

    const std::string sampleBytes = test::readWholeFile(samples.database);
    // The records of slots 1, 2 and 5 follow each other without the empty slots, byte for byte and
    // still in slot order, not sorted by code.
    EXPECT_EQ(test::readWholeFile(root.file("wd/wd.ddt")),
              std::string(test::recordAt(sampleBytes, 1).bytes()) + std::string(test::recordAt(sampleBytes, 2).bytes()) +
                  std::string(test::recordAt(sampleBytes, 5).bytes()));
    EXPECT_EQ(test::filesIn(root.file("av")),
              (std::vector<std::string>{"A-0.jpg", "A-0.txt", "B-1.jpg", "B-1.practice", "C-1.jpg", "C-1.mpg"}));
    for (const std::string& name : test::filesIn(root.file("av")))
        EXPECT_EQ(test::readWholeFile(root.file("av/" + name)), "bytes of " + name);
    // The fill must not leave scratch files beside the database.
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"});
    EXPECT_EQ(sampleTree(), before);

    // The list shows them, and they are the user's to delete like any other lesson.
    const LessonTableLoad load = loadLessonTable();
    ASSERT_TRUE(load.result) << load.result.error;
    // The lesson from sample slot 5 now sits in slot 3.
    EXPECT_EQ(load.listSlots, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(deleteLessonMediaFiles("C-1").result);
    EXPECT_TRUE(removeLessonRecord("C-1").found());
    EXPECT_EQ(test::filesIn(root.file("av")), (std::vector<std::string>{"A-0.jpg", "A-0.txt", "B-1.jpg", "B-1.practice"}));
}

TEST_F(SampleLessons, AFillThatCannotCopyAFileWritesNoDatabase)
{
    // Without the target folder the very first copy fails.
    fs::remove_all(root.file("av"));
    const FileResult filled = addSampleLessons(samples, LibraryFiles::installed());
    EXPECT_FALSE(filled);
    // C-1 is the lesson in slot 1, so the error names its picture and not A-0.jpg, which would
    // come first by name.
    EXPECT_NE(filled.error.find(root.file("av/C-1.jpg")), std::string::npos) << filled.error;
    // A database written before the files were complete would list lessons whose files are
    // missing.
    EXPECT_FALSE(test::fileExists(root.file("wd/wd.ddt")));
}

}  // namespace
}  // namespace kelvo

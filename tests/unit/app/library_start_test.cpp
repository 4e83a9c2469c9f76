// The start-up's library step as a packaged program meets it: a program
// folder without wd/ (read-only, root's), the library made in the user's data
// folder and filled once with the program folder's samples.
#include <filesystem>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/library_start.h"
#include "demo_library.h"
#include "library/lesson_table.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// The program folder holds samples/ and no wd/; XDG_DATA_HOME points into a
// temporary folder and QORVAST_ROOT is not set.
class LibraryStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.emplace(false);
        qunsetenv("QORVAST_ROOT");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome.path().toStdString()));
        demo::DemoOptions options;
        options.videos = false;
        ASSERT_TRUE(demo::writeDemoLibrary(program->file("samples"), options));
        library = dataHome.path().toStdString() + "/qorvast/";
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("KELVO_NO_SAMPLES");
    }

    QTemporaryDir dataHome;
    std::optional<test::TempInstallRoot> program;
    std::string library;
};

TEST_F(LibraryStart, TheFirstStartMakesTheUsersLibraryAndFillsItOnce)
{
    prepareLessonLibrary();
    EXPECT_EQ(paths::databaseFile(), library + "wd/wd.ddt");
    const LessonTableLoad load = loadLessonTable();
    ASSERT_TRUE(load.result) << load.result.error;
    EXPECT_EQ(load.listEntries.size(), demo::standardLessons().size());
    EXPECT_EQ(test::readWholeFile(library + "av/A-0.txt"), test::readWholeFile(program->file("samples/av/A-0.txt")));
    EXPECT_FALSE(fs::exists(program->file("wd")));

    // A library the user has emptied stays empty at the next start.
    test::writeWholeFile(library + "wd/wd.ddt", "");
    fs::remove(library + "av/A-0.jpg");
    prepareLessonLibrary();
    EXPECT_EQ(test::readWholeFile(library + "wd/wd.ddt"), "");
    EXPECT_FALSE(fs::exists(library + "av/A-0.jpg"));
}

TEST_F(LibraryStart, NoSamplesLeavesTheNewLibraryEmpty)
{
    qputenv("KELVO_NO_SAMPLES", "1");
    prepareLessonLibrary();
    EXPECT_TRUE(fs::is_directory(library + "wd"));
    EXPECT_TRUE(test::filesIn(library + "wd").empty());
    EXPECT_TRUE(test::filesIn(library + "av").empty());
}

TEST_F(LibraryStart, ALibraryNamedBySettingIsUsedAsItStands)
{
    test::TempInstallRoot named(false);
    prepareLessonLibrary();
    EXPECT_FALSE(fs::exists(named.file("wd")));
    EXPECT_FALSE(fs::exists(library));
}

TEST_F(LibraryStart, ALibraryThatCannotBeMadeIsReportedAndNothingIsTouched)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::writeWholeFile(dataHome.path().toStdString() + "/qorvast", "a file where the library would go");
    // The death test runs in a process of its own, with a data folder of its own.
    EXPECT_EXIT(prepareLessonLibrary(), ::testing::ExitedWithCode(1),
                "Cannot make the lesson library .*/qorvast/: Not a directory");
    EXPECT_EQ(test::filesIn(dataHome.path().toStdString()), std::vector<std::string>{"qorvast"});
}

}  // namespace
}  // namespace kelvo

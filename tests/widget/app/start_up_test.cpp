// The start-up: the hand-over to another build by screen size, endOnClose,
// startFlag choosing between the main menu and the lesson window, and the
// failures that end the program after a report.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QTest>

#include "app/main_menu.h"
#include "program/program_control.h"
#include "app/window_registry.h"
#include "builds/build_profile.h"
#include "platform/install_paths.h"
#include "widget/app/program_harness.h"

namespace kelvo {
namespace {

using test::ProgramHarness;

struct HandOverCase {
    const BuildProfile* profile;
    int width, height;
    // Compared with the build names by content, never by address.
    const char* started;  // the build whose executable starts
};

void PrintTo(const HandOverCase& c, std::ostream* out) { *out << c.profile->name << " on " << c.width << "x" << c.height; }

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, StartsTheBuildForTheScreenAndEndsBeforeAnyWindowShows)
{
    const HandOverCase c = GetParam();
    ProgramHarness harness(*c.profile);
    // Replaces the build's own size, set by the constructor, with the one that calls for another
    // build.
    harness.setScreen(c.width, c.height);
    for (const char* build : {"kelvo", "kelvo1", "kelvo2"})
        harness.installStandIn(build);

    EXPECT_EQ(showMainMenu(*c.profile), nullptr);
    // The replaced end returns, so showMainMenu goes on after it and must still give back null
    // without building a menu on screen.
    EXPECT_EQ(harness.ends(), 1);
    // The started process marks itself in its own time; comparing the marks before this wait could
    // miss it.
    ASSERT_TRUE(harness.waitForStart(c.started));
    for (const char* build : {"kelvo", "kelvo1", "kelvo2"})
        EXPECT_EQ(harness.wasStarted(build), std::string(build) == c.started) << build;
    EXPECT_TRUE(harness.lessonOpenings().empty());
    // Windows may exist at this point, but none may be visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    // The hand-over comes before endOnClose is set and before the database is touched.
    EXPECT_FALSE(endOnClose());
    EXPECT_FALSE(test::fileExists(paths::databaseFile()));
}

INSTANTIATE_TEST_SUITE_P(Screens, HandOver,
                         ::testing::Values(HandOverCase{&kelvoProfile(), 1024, 768, "kelvo1"},
                                           HandOverCase{&kelvoProfile(), 1280, 1024, "kelvo2"},
                                           HandOverCase{&kelvoProfile(), 1600, 1200, "kelvo1"},
                                           HandOverCase{&kelvo1Profile(), 800, 600, "kelvo"},
                                           HandOverCase{&kelvo1Profile(), 1280, 1024, "kelvo2"},
                                           HandOverCase{&kelvo2Profile(), 800, 600, "kelvo"},
                                           HandOverCase{&kelvo2Profile(), 1024, 768, "kelvo1"},
                                           HandOverCase{&kelvo2Profile(), 1152, 864, "kelvo1"}),
                         [](const auto& info) {
                             // Gives names such as kelvo_1024x768, which hold only characters
                             // allowed in a test name.
                             return std::string(info.param.profile->name) + "_" + std::to_string(info.param.width) + "x"
                                 + std::to_string(info.param.height);
                         });

struct StayCase {
    // A width of 0 keeps the screen size of the build under test, so one row serves all three
    // builds.
    int width, height;
    std::string startFlag;  // "" writes no database at all
    bool lessonWindow;      // the lesson window shows instead of the main menu
    bool notice;            // the main menu shows its notice
};

// The quotes make the blanks of the field visible, which is where several cases differ.
void PrintTo(const StayCase& c, std::ostream* out) { *out << c.width << "x" << c.height << " startFlag \"" << c.startFlag << '"'; }

class Staying : public ::testing::TestWithParam<StayCase> {};

TEST_P(Staying, ShowsTheMainMenuOrTheLessonWindowAndSetsEndOnClose)
{
    const StayCase c = GetParam();
    // The builds share one test, and each pass has its own harness: its windows, hooks and install
    // root are gone before the next build starts.
    for (const BuildProfile* profile : {&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()}) {
        SCOPED_TRACE(std::string(profile->name));
        ProgramHarness harness(*profile);
        // Skipped for 0, which leaves the size that the harness took from the profile.
        if (c.width)
            harness.setScreen(c.width, c.height);
        // An empty string leaves the install root without a database, which is not the same case
        // as a field of four blanks.
        if (!c.startFlag.empty())
            harness.setStartFlag(c.startFlag);
        EXPECT_FALSE(endOnClose());

        frmMain* menu = showMainMenu(*profile);
        // Set on both ways through the start-up, whether the menu stays or the lesson window takes
        // its place.
        EXPECT_TRUE(endOnClose());
        EXPECT_EQ(harness.ends(), 0);
        if (c.lessonWindow) {
            // The main menu is never seen and is closed; Timer1 is not started.
            EXPECT_EQ(menu, nullptr);
            EXPECT_EQ(mainMenu(), nullptr);
            ASSERT_EQ(harness.lessonOpenings().size(), 1u);
            // At start-up the lesson window opens without the guard, whereas the lessons key of
            // the menu opens it with the guard.
            EXPECT_FALSE(harness.lessonOpenings().front());
            ASSERT_NE(lessonWindow(), nullptr);
            EXPECT_TRUE(lessonWindow()->isVisible());
        } else {
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible());
            EXPECT_EQ(menu->wrongres->isVisible(), c.notice);
            EXPECT_TRUE(harness.lessonOpenings().empty());
        }
        // The flag outlives the harness. Without this reset the check at the top of the next pass
        // would find it true.
        setEndOnClose(false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartFlags, Staying,
    ::testing::Values(StayCase{0, 0, "1   ", true, false}, StayCase{0, 0, "   1", true, false},
                      StayCase{640, 480, "1   ", true, false}, StayCase{0, 0, "", false, false},
                      StayCase{0, 0, "0   ", false, false}, StayCase{0, 0, "2   ", false, false},
                      StayCase{0, 0, "    ", false, false}, StayCase{0, 0, "x1  ", false, false},
                      StayCase{640, 480, "0   ", false, true}, StayCase{1024, 600, "    ", false, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StartUp, KelvoOneStaysOnAWideScreenWithoutTheNotice)
{
    // None of these is the 1024x768 of kelvo1. They are wider than 1024 and belong to no other
    // build, so it must neither hand over nor complain.
    for (const auto& [width, height] : {std::pair{1600, 1200}, std::pair{1280, 800}, std::pair{1152, 864}}) {
        ProgramHarness harness(kelvo1Profile());
        harness.setScreen(width, height);
        frmMain* menu = showMainMenu(kelvo1Profile());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(menu->wrongres->isVisible());
        EXPECT_EQ(harness.ends(), 0);
    }
}

TEST(StartUp, AMissingDatabaseIsCreatedEmptyAndTheMainMenuShows)
{
    ProgramHarness harness(kelvoProfile());
    // Makes sure that the file found afterwards was created by the start-up and not by the
    // harness.
    ASSERT_FALSE(test::fileExists(paths::databaseFile()));
    frmMain* menu = showMainMenu(kelvoProfile());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(test::fileExists(paths::databaseFile()));
    EXPECT_EQ(test::readWholeFile(paths::databaseFile()), "");
}

TEST(StartUpDeathTest, AMissingDatabaseFolderIsReportedAndEndsTheProgram)
{
    // This style runs the test program anew for the child instead of continuing in a bare fork,
    // which matters once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder is removed after the harness has made it and before the start-up needs it.
    // Creating the missing database then fails, and the message must name the file; the dot is
    // escaped to match only a dot.
    EXPECT_EXIT(
        {
            ProgramHarness harness(kelvoProfile());
            std::filesystem::remove_all(paths::databaseFolder());
            showMainMenu(kelvoProfile());
        },
        ::testing::ExitedWithCode(1), "wd\\.ddt");
}

TEST(StartUpDeathTest, AHandOverThatCannotStartIsReportedAndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramHarness harness(kelvoProfile());
            harness.setScreen(1024, 768);
            showMainMenu(kelvoProfile());
        },
        ::testing::ExitedWithCode(1), "Cannot start .*kelvo1");
}

}  // namespace
}  // namespace kelvo

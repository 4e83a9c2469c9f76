// RestartProgram and the endOnClose protocol every window but the main menu
// follows.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QTest>

#include "app/bare_lesson_window.h"
#include "app/main_menu.h"
#include "program/program_control.h"
#include "app/window_registry.h"
#include "builds/build_profile.h"
#include "widget/app/program_harness.h"

namespace kelvo {
namespace {

using test::ProgramHarness;

TEST(EndOnClose, IsFalseWhenTheProcessStarts)
{
    // The flag is shared by the whole process and nothing sets it first here, so this needs a
    // process in which no earlier test left it true.
    EXPECT_FALSE(endOnClose());
}

TEST(EndOnClose, ClosingAWindowByItsCloseBoxEndsTheProgram)
{
    ProgramHarness harness(kelvoProfile());
    // No start-up runs in this test, so the flag that showMainMenu would set is set by hand.
    setEndOnClose(true);
    auto* window = new BareLessonWindow(kelvoProfile());
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(harness.ends(), 1);
    EXPECT_TRUE(endOnClose());
}

TEST(EndOnClose, ClosingAWindowFromCodeKeepsTheProgramRunning)
{
    ProgramHarness harness(kelvoProfile());
    setEndOnClose(true);
    QWidget* window = openLessonWindow(kelvoProfile(), false);
    ASSERT_NE(window, nullptr);
    // The flag is true as in the test above, but this way of closing must leave the count of ends
    // at 0.
    closeWindowFromCode(window);
    EXPECT_EQ(harness.ends(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(lessonWindow(), nullptr);
    // The close handling set endOnClose back: the next close box ends the program.
    EXPECT_TRUE(endOnClose());
    // Null is accepted and must leave the flag as it was.
    closeWindowFromCode(nullptr);
    EXPECT_TRUE(endOnClose());
}

TEST(EndOnClose, AWindowClosedWhileEndOnCloseIsFalseSetsItTrue)
{
    ProgramHarness harness(kelvoProfile());
    // False spares one close only: this close does not end the program but sets the flag to true,
    // so the next one would.
    setEndOnClose(false);
    auto* window = new BareLessonWindow(kelvoProfile());
    window->show();
    window->close();
    EXPECT_EQ(harness.ends(), 0);
    EXPECT_TRUE(endOnClose());
}

TEST(Quit, ClosesTheLessonWindowWithoutItsCloseEndingTheProgramThenEnds)
{
    // kelvo's lessons hot spot leaves the main menu hidden but open; a quit
    // from there closes both windows and ends the program exactly once.
    ProgramHarness harness(kelvoProfile());
    frmMain* menu = showMainMenu(kelvoProfile());
    ASSERT_NE(menu, nullptr);
    menu->lblSpell_Click();
    QWidget* lesson = lessonWindow();
    ASSERT_NE(lesson, nullptr);
    menu->lblQuit_Click();
    // A count of 2 would mean that the lesson window's own close had ended the program before the
    // quit did.
    EXPECT_EQ(harness.ends(), 1);
    EXPECT_EQ(lessonWindow(), nullptr);
    EXPECT_EQ(mainMenu(), nullptr);
}

void PrintTo(const BuildProfile* p, std::ostream* out) { *out << p->name; }

class Restart : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(Restart, StartsTheBuildsOwnExecutableAndEnds)
{
    const BuildProfile& profile = *GetParam();
    ProgramHarness harness(profile);
    for (const char* build : {"kelvo", "kelvo1", "kelvo2"})
        harness.installStandIn(build);
    RestartProgram(profile);
    EXPECT_EQ(harness.ends(), 1);
    ASSERT_TRUE(harness.waitForStart(profile.name));
    for (const char* build : {"kelvo", "kelvo1", "kelvo2"})
        EXPECT_EQ(harness.wasStarted(build), build == profile.name) << build;
}

INSTANTIATE_TEST_SUITE_P(Builds, Restart, ::testing::Values(&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(RestartDeathTest, AStartThatFailsIsReportedWithThePathAndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramHarness harness(kelvo2Profile());
            RestartProgram(kelvo2Profile());
        },
        ::testing::ExitedWithCode(1), "Cannot start .*/kelvo2: ");
}

}  // namespace
}  // namespace kelvo

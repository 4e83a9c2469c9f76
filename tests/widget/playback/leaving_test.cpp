// Leaving the lesson window: Repoff saving the list position, the exit button
// and the window's unload with and without endOnClose.
#include <filesystem>
#include <string>

#include <QTimer>
#include <gtest/gtest.h>

#include "program/program_control.h"
#include "library/lesson_record.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// Checks what remains once the lesson window is left: the list index in the database's state
// record, an emptied player, and a program that restarts, ends or goes on. The database is a file
// under the harness's root, and the tests read its bytes directly instead of asking the window.
// Repoff() is called on its own for the details of saving; the exit button and close() then have
// to give the same saved position through their own routes. Records count from 1, so record 9999
// begins after 9998 record lengths.
constexpr int stateRecord = 9999;
constexpr std::size_t listPosOffset = 12 + 1 + 4;  // after code, spare and startFlag

// Puts recognisable bytes in every field of the state record but listPos.
void markStateRecord(LessonWindowHarness& h)
{
    std::string bytes = h.databaseBytes();
    const std::size_t at = static_cast<std::size_t>(stateRecord - 1) * LessonRecord::length;
    // An assertion that fails in here leaves this helper and not the test that called it.
    ASSERT_GE(bytes.size(), at + LessonRecord::length);
    // The parts follow the record's layout: 12 + 1 + 4 + 4 + 80 = 101 bytes. The list position is
    // 7, which none of the cases saves, so a save that did not happen is noticed. The last byte is
    // outside ASCII and would change if the text were converted on the way.
    std::string record = "STATE-CODE-X" "s" "0   " "7   " + std::string(79, 'd') + "\xE9";
    ASSERT_EQ(record.size(), std::size_t(LessonRecord::length));
    bytes.replace(at, LessonRecord::length, record);
    writeWholeFile(h.root().file("wd/wd.ddt"), bytes);
}

struct ListPosCase {
    const char* name;
    int lessons;
    int entry;  // -1: no entry selected
    // The four bytes of the field: the number in decimal, left-aligned and filled with spaces.
    const char* saved;
};

std::ostream& operator<<(std::ostream& out, const ListPosCase& c) { return out << c.name; }

const ListPosCase listPosCases[] = {
    {"Twelve", 20, 12, "12  "},
    {"Zero", 3, 0, "0   "},
    {"NoSelection", 3, -1, "-1  "},
    {"ThreeDigits", 150, 140, "140 "},
};

class RepoffSaves : public ::testing::TestWithParam<ListPosCase> {};

TEST_P(RepoffSaves, TheListIndexAndKeepsTheRestOfTheStateRecord)
{
    const ListPosCase& c = GetParam();
    PlaybackWindow p("kelvo1", c.lessons, 0);
    // Marked after the window has opened, so a save built from values read at opening would
    // overwrite the marks and fail the comparison.
    markStateRecord(p.harness());
    p.select(c.entry);
    ASSERT_EQ(p.w().List1->listIndex(), c.entry);
    // Read after the selection, so the difference to the later bytes comes from Repoff() alone.
    const std::string before = p.harness().databaseBytes();

    p.w().Repoff();

    const std::string after = p.harness().databaseBytes();
    ASSERT_EQ(after.size(), before.size());
    std::string expected = before;
    // Four bytes may change, at 9998 * 101 + 17 = 1009815; the rest of the file has to stay
    // identical.
    expected.replace(static_cast<std::size_t>(stateRecord - 1) * LessonRecord::length + listPosOffset, 4, c.saved);
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RepoffSaves, ::testing::ValuesIn(listPosCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Repoff, LeavesRotateAllUnloadsAndDisablesThePlayer)
{
    PlaybackWindow p("kelvo", 4, 1);
    p.w().Videoauto_Click();
    p.w().Arepeat_Click();
    // The picture and the full screen offer are brought up first, so that their absence afterwards
    // is Repoff()'s doing.
    showControl(p.w().Image3, true);
    p.w().FullScreenLabel_Click();
    p.video().clearCalls();

    p.w().Repoff();

    EXPECT_FALSE(p.w().rotateAllOn());
    EXPECT_EQ(facesOf(p.w()).rotate, "rotate");
    EXPECT_FALSE(isShown(p.w().Image3));
    EXPECT_FALSE(isShown(p.w().FullScreenEsc));
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_FALSE(p.video().containerVisible());
    EXPECT_FALSE(p.video().containerEnabled());
    EXPECT_EQ(p.video().resetValue(), -1.0);
    // The player is stopped before anything else is asked of it, unloading included.
    EXPECT_EQ(p.video().calls().front(), "stop()");
}

// stop_Click() takes the repeat-one face back to its first state; Repoff() leaves it at "exit".
TEST(Repoff, KeepsTheRepeatOneFace)
{
    PlaybackWindow p("kelvo2", 4, 1);
    p.w().Videoauto_Click();
    p.w().Repoff();
    EXPECT_EQ(facesOf(p.w()).repeatOne, "exit");
}

TEST(ExitButton, StopsSavesTheListPositionAndRestarts)
{
    PlaybackWindow p("kelvo1", 8, 5);
    p.w().Arepeat_Click();
    p.w().SlowMotion_Click();
    ASSERT_EQ(p.harness().restarts(), 0);

    p.harness().click(p.w().Label4);

    // The harness counts restarts, so the test process itself goes on.
    EXPECT_EQ(p.harness().restarts(), 1);
    EXPECT_EQ(facesOf(p.w()), firstFaces());
    EXPECT_FALSE(p.w().Timer4->isActive());
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_EQ(recordBytes(p.harness().databaseBytes(), stateRecord).substr(listPosOffset, 4), "5   ");
}

class CloseWindow : public ::testing::TestWithParam<bool> {
protected:
    // The replacement outlives the test body and its lambda refers to a local counter there, so it
    // has to be removed before another test can end the program.
    void TearDown() override { setProgramEndForTesting(nullptr); }
};

TEST_P(CloseWindow, SavesTheListPositionAndEndsTheProgramWhenEndOnClose)
{
    const bool endOnCloseBefore = GetParam();
    int ends = 0;
    setProgramEndForTesting([&ends] { ++ends; });
    PlaybackWindow p("kelvo", 6, 3);
    p.w().Label2_Click();
    // Set last before the close, so nothing done while preparing the window can change it.
    setEndOnClose(endOnCloseBefore);

    p.w().close();

    EXPECT_EQ(ends, endOnCloseBefore ? 1 : 0);
    // The flag is on again after either close, so turning it off holds for one close.
    EXPECT_TRUE(endOnClose());
    EXPECT_EQ(p.video().playerState(), VideoComponent::Stopped);
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_EQ(p.w().PlayOn, 0);
    EXPECT_EQ(recordBytes(p.harness().databaseBytes(), stateRecord).substr(listPosOffset, 4), "3   ");
}

INSTANTIATE_TEST_SUITE_P(EndOnClose, CloseWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "True" : "False"; });

TEST(RepoffDeathTest, AListPositionThatCannotBeSavedEndsTheProgramAfterTheReport)
{
    // Runs the death test by starting the test program afresh instead of continuing from a bare
    // fork, which matters in a process where Qt may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The window is built inside the statement, so it lives and ends in the child process. The
    // exit code must be 1 and the error output must contain "list position".
    EXPECT_EXIT(
        {
            PlaybackWindow p("kelvo1", 3, 1);
            // The database folder gone: the state record cannot be opened for writing.
            std::filesystem::remove_all(p.harness().root().file("wd"));
            p.w().Repoff();
        },
        ::testing::ExitedWithCode(1), "list position");
}

}  // namespace
}  // namespace kelvo::test

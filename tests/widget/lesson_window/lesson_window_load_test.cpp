// LoadLessonWindow, RestoreListPosition, the full-database notice and the
// start-up guard.
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "library/record_file.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

// Only describes the library; the harness writes it to disk when it is constructed.
demo::DemoOptions libraryOf(int lessons, int listPos)
{
    demo::DemoOptions options;
    options.lessons = numberedLessons(lessons);
    options.listPos = listPos;
    return options;
}

// Number of lessons in the library and whether the full-database notice must show.
struct LoadCase {
    int lessons;
    bool full;
};

class LoadLessonWindowSizes : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadLessonWindowSizes, ListsEveryLessonAndSelectsTheFirst)
{
    const LoadCase c = GetParam();
    // An empty library is made by writing one lesson and then emptying every slot. This has to
    // come before show(), which runs the load.
    LessonWindowHarness harness("kelvo1", libraryOf(std::max(c.lessons, 1), 0));
    if (c.lessons == 0)
        harness.emptyEverySlot();
    harness.show();
    frmSpell& w = harness.window();

    EXPECT_EQ(w.List1->listCount(), c.lessons);
    EXPECT_EQ(isShown(w.datafull), c.full);
    // The first free slot follows the last lesson: 2 for one lesson, 13 for twelve, and 0 when the
    // database is full. An empty library gives 2 and not 1, because an empty slot 1 isn't reported
    // as free.
    EXPECT_EQ(w.FirstFreeSlot, c.full ? 0 : c.lessons + 1 + (c.lessons == 0 ? 1 : 0));
    EXPECT_FALSE(w.Timer4->isActive());
    EXPECT_TRUE(isShown(w.Arepeat));
    EXPECT_FALSE(isShown(w.Arepeatoff));
    EXPECT_TRUE(isShown(w.List1));
    EXPECT_FALSE(harness.video().containerVisible());
    EXPECT_EQ(harness.video().resetValue(), -1.0);
    if (c.lessons == 0) {
        // Nothing to show: an empty list, no selection, no picture.
        EXPECT_EQ(w.List1->listIndex(), -1);
        // Slots count from 1, so 0 stands for no lesson.
        EXPECT_EQ(w.CurrentSlot, 0);
        EXPECT_TRUE(w.Image1->pixmap().isNull());
        return;
    }
    EXPECT_EQ(w.List1->listIndex(), 0);
    EXPECT_EQ(w.CurrentSlot, 1);
    EXPECT_EQ(w.Label1->text(), " A-1 ");
    EXPECT_EQ(w.Label3->text().trimmed(), "Lesson in slot 1");
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    // The level letters repeat after nine: lesson 12 gives 11 % 9 = 2 and so "C-12", and lesson
    // 999 gives 998 % 9 = 8 and so "I-999".
    EXPECT_EQ(w.List1->item(c.lessons - 1)->text().section('\t', 0, 0).trimmed().toStdString(),
              std::string(1, char('A' + (c.lessons - 1) % 9)) + "-" + std::to_string(c.lessons));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadLessonWindowSizes,
                         ::testing::Values(LoadCase{0, false}, LoadCase{1, false}, LoadCase{12, false}, LoadCase{999, true}));

// An empty library's list says how lessons come in; a list with lessons
// shows its entries and nothing else. The hint is there exactly when
// dropping it changes the list's pixels.
TEST(LoadLessonWindow, OnlyAnEmptyListShowsTheHint)
{
    // Checked in every build, once empty and once with three lessons.
    for (const std::string& build : buildNames()) {
        for (int lessons : {0, 3}) {
            LessonWindowHarness harness(build, libraryOf(std::max(lessons, 1), 0));
            if (lessons == 0)
                harness.emptyEverySlot();
            harness.show();
            LessonListBox* list = harness.window().List1;
            ASSERT_EQ(list->listCount(), lessons);
            // It points to the list's own ways of adding lessons: the right-click menu and dropped files.
            EXPECT_TRUE(list->emptyHint().startsWith("No lessons yet: ")) << list->emptyHint().toStdString();
            EXPECT_TRUE(list->emptyHint().contains(QString::fromUtf8("right-click")));
            EXPECT_TRUE(list->emptyHint().contains(QString::fromUtf8("\u201cAdd lessons\u2026\u201d")));
            EXPECT_TRUE(list->emptyHint().contains(QString::fromUtf8("drop video files")));
            EXPECT_FALSE(list->emptyHint().contains(QString::fromUtf8("Get Lessons")));
            // The picture must be taken before the hint is cleared. With lessons in the list, both
            // pictures have to be equal.
            const QImage shown = list->grab().toImage();
            list->setEmptyHint({});
            EXPECT_EQ(shown != list->grab().toImage(), lessons == 0) << build << ", " << lessons << " lessons";
        }
    }
}

TEST(LoadLessonWindow, EntriesCarryCodeTabsAndDescriptionAsStored)
{
    demo::DemoOptions options;
    // The codes differ in length to show both tab widths, and the first has leading blanks. The
    // last description holds a byte of the code page that must come out as the right letter.
    options.lessons = {{1, "  A-0", "Welcome", 1, ""}, {2, "B-2m", "Box", 1, ""}, {3, "C-123456", "Long", 1, ""},
                       {4, "D-1", "Caf\xE9 step", 1, ""}};
    options.listPos = 0;
    LessonWindowHarness harness("kelvo", options);
    harness.show();
    const LessonListBox& list = *harness.window().List1;
    ASSERT_EQ(list.listCount(), 4);
    // The code is trimmed and stored back left-aligned before the entry is built.
    EXPECT_EQ(list.item(0)->text(), "A-0         \t\t- Welcome" + QString(73, ' '));
    // The code fills 12 characters and the description 80, here 3 letters and 77 blanks. A code of
    // three characters is followed by two tabs, and one of four or more, as here, by a single tab.
    EXPECT_EQ(list.item(1)->text(), "B-2m        \t- Box" + QString(77, ' '));
    EXPECT_EQ(list.item(2)->text(), "C-123456    \t- Long" + QString(76, ' '));
    EXPECT_EQ(list.item(3)->text(), "D-1         \t\t- Caf\u00e9 step" + QString(71, ' '));
    EXPECT_EQ(harness.window().lessonTable.code(1), "A-0");
}

TEST(LoadLessonWindow, AMissingFirstPictureLeavesTheImagesAndTheLoadGoesOn)
{
    demo::DemoOptions options = libraryOf(3, 0);
    LessonWindowHarness harness("kelvo", options);
    // Removed between the constructor, which writes the pictures, and show(), which loads the
    // first one.
    std::remove(harness.mediaFile("A-1.jpg").c_str());
    harness.show();
    frmSpell& w = harness.window();
    EXPECT_TRUE(w.Image1->pixmap().isNull());
    EXPECT_TRUE(w.Image2->pixmap().isNull());
    EXPECT_EQ(w.List1->listIndex(), 0);
    EXPECT_EQ(w.Label1->text(), " A-1 ");
}

// ---- RestoreListPosition: p saved, N entries -> the selection and the click handlings it runs ----

struct RestoreCase {
    int lessons;
    // The text as the state record holds it, blank-padded, so that blanks and text that is no
    // number can be tried as well.
    const char* listPos;
    int selected;
    // How often the selection changes during the load, the first selection included.
    int clicks;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.lessons << " lessons, listPos \"" << c.listPos << '"'; }

class RestoreListPositionCases : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreListPositionCases, SelectsTheSavedEntry)
{
    const RestoreCase c = GetParam();
    LessonWindowHarness harness("kelvo", libraryOf(c.lessons, 0));
    {
        // The block closes this file object before the window opens the same database.
        RecordFile database;
        ASSERT_TRUE(database.open(harness.root().file("wd/wd.ddt")));
        // The record is read, changed in one field and written back, so the rest of the state
        // stays as it was.
        LessonRecord state = database.read(stateRecordNumber);
        state.setListPos(c.listPos);
        ASSERT_TRUE(database.write(stateRecordNumber, state));
    }
    // Connected before show(), as the selections to be counted are made during the load.
    QSignalSpy clicks(harness.window().List1, &LessonListBox::selectionChanged);
    harness.show();
    EXPECT_EQ(harness.window().List1->listIndex(), c.selected);
    EXPECT_EQ(clicks.count(), c.clicks);
    EXPECT_EQ(harness.window().CurrentSlot, c.selected + 1);
}

// Saved positions count from 0, so "5" selects the sixth entry, slot 6. A position from 1 to N - 1
// gives two selection changes; the other cases give one. In a list of one lesson, "1" equals N and
// so selects the only entry.
INSTANTIATE_TEST_SUITE_P(Positions, RestoreListPositionCases, ::testing::Values(
    RestoreCase{12, "0   ", 0, 1},
    RestoreCase{12, "1   ", 1, 2},
    RestoreCase{12, "5   ", 5, 2},
    RestoreCase{12, "11  ", 11, 2},
    RestoreCase{12, "12  ", 11, 1},    // p = N: the last entry, once
    RestoreCase{12, "13  ", 0, 1},     // p above N: the first entry
    RestoreCase{12, "-1  ", 0, 1},     // saved on an empty list
    RestoreCase{12, "-5  ", 0, 1},
    RestoreCase{12, "    ", 0, 1},     // never saved
    RestoreCase{12, "x9  ", 0, 1},     // no number
    RestoreCase{1, "1   ", 0, 1}));

// ---- the full-database notice ----

TEST(DataFull, ClickTurnsTheSteppingTimerOffAndRestartsTheProgram)
{
    LessonWindowHarness harness("kelvo", libraryOf(999, 0));
    harness.show();
    frmSpell& w = harness.window();
    // A click on a hidden notice would reach another control, so the test stops here if it isn't
    // shown.
    ASSERT_TRUE(isShown(w.datafull));
    // Started by hand, so that finding it stopped below can only come from the click.
    w.Timer4->start();
    harness.click(w.datafull);
    EXPECT_EQ(harness.restarts(), 1);
    EXPECT_FALSE(w.Timer4->isActive());
}

TEST(DataFull, TheWindowKeepsWorkingUnderTheNotice)
{
    LessonWindowHarness harness("kelvo1", libraryOf(999, 0));
    harness.show();
    frmSpell& w = harness.window();
    // The notice is still up, yet a click on Label6 moves the selection from entry 0 to entry 1.
    harness.click(w.Label6);
    EXPECT_EQ(w.List1->listIndex(), 1);
    EXPECT_TRUE(isShown(w.datafull));
    EXPECT_EQ(harness.restarts(), 0);
}

TEST(DataFull, OnlySlotOneHoldingALessonIsNotFull)
{
    demo::DemoOptions options = libraryOf(999, 0);
    // Each lesson carries its slot number, so taking one out leaves a gap and doesn't move the
    // others: 998 lessons remain and slot 2 is free.
    options.lessons.erase(options.lessons.begin() + 1);  // slot 2 empty
    LessonWindowHarness harness("kelvo", options);
    harness.show();
    EXPECT_FALSE(isShown(harness.window().datafull));
    EXPECT_EQ(harness.window().FirstFreeSlot, 2);
}

// ---- the start-up guard ----

TEST(StartUpGuard, KeepsTheSteppingTimerOffForFifteenTicks)
{
    LessonWindowHarness harness("kelvo", libraryOf(3, 0));
    harness.show();
    frmSpell& w = harness.window();
    w.startGuard();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 50);
    for (int tick = 1; tick <= 14; ++tick) {
        // The tick before has stopped the timer, so it is started again each time to show that
        // this tick stops it too.
        w.Timer4->start();
        // Called directly, without an event loop running in between, so the guard's own timer adds
        // no ticks and the count is exact.
        w.Timer1_Timer();
        EXPECT_FALSE(w.Timer4->isActive()) << "tick " << tick;
        EXPECT_EQ(w.GuardTicks, tick);
        EXPECT_TRUE(w.Timer1->isActive());
    }
    // The fifteenth tick ends the guard and sets its count back to 0, ready for another start.
    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.GuardTicks, 0);
}

TEST(StartUpGuard, RunsOnItsOwnTimerAndEndsAfterAbout750Ms)
{
    LessonWindowHarness harness("kelvo1", libraryOf(3, 0));
    harness.show();
    frmSpell& w = harness.window();
    QElapsedTimer clock;
    clock.start();
    w.startGuard();
    w.Timer4->start();
    // Long enough for two ticks of 50 ms, while the guard is still far from its end.
    QTest::qWait(120);
    EXPECT_FALSE(w.Timer4->isActive()) << "a guard tick turns stepping off";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 3000));
    // Fifteen ticks of 50 ms make 750 ms; the limit of 700 leaves room for timers that fire a
    // little early. The 3000 ms above only bound the wait on a slow machine.
    EXPECT_GE(clock.elapsed(), 700);
}

TEST(StartUpGuard, TheLoadTurnsTheSteppingTimerOffBeforeAnyTick)
{
    // kelvo creates Timer4 running; the first show's load stops it.
    LessonWindowHarness harness("kelvo", libraryOf(3, 0));
    // The constructor creates the window without loading it, so the timer can still be seen
    // running here.
    EXPECT_TRUE(harness.window().Timer4->isActive());
    harness.show();
    EXPECT_FALSE(harness.window().Timer4->isActive());
}

}  // namespace
}  // namespace kelvo::test

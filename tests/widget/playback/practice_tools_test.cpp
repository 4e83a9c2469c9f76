// The practice tools in the lesson window: the lesson's kept tools restored
// when it is opened, the badge, the right-click menu of the video area, the
// place a lesson was left, the loop in slow motion, and nothing of it all
// while no tool is used.
#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/practice_file.h"
#include "media/video_component.h"
#include "support/temp_install_root.h"
#include "ui/corner_badge.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// The practice file of list entry i's lesson.
std::string practicePath(PlaybackWindow& p, int entry)
{
    return p.harness().mediaFile(PlaybackWindow::codeOfEntry(entry) + ".practice");
}

// Calls are recorded as text with their arguments, such as "setLoop(100,200)", so each tool is
// matched by its name at the start. The rfind from position 0 can match nowhere else.
bool anyPracticeCall(const ScriptedVideo& video)
{
    for (const std::string& call : video.calls()) {
        for (const char* tool : {"setMirrored", "setPracticeSpeed", "setLoop", "clearLoop", "stepFrame", "setPictureArea"}) {
            if (call.rfind(tool, 0) == 0)
                return true;
        }
    }
    return false;
}

// Callers compare the result with an empty list, so a failure prints the names of the files that
// were written.
std::vector<std::string> practiceFilesIn(PlaybackWindow& p)
{
    std::vector<std::string> found;
    for (const std::string& name : filesIn(p.harness().root().file("av"))) {
        if (name.ends_with(".practice"))
            found.push_back(name);
    }
    return found;
}

// A menu action by its text up to the tab that shows its key.
QAction* actionNamed(const QMenu& menu, const QString& text)
{
    // Goes depth first through the submenus, so "0.6×" is found inside the speed submenu. A
    // submenu's own title is tested before its entries. Returns null when nothing matches, so
    // check the result before using it wherever an entry may be absent.
    for (QAction* action : menu.actions()) {
        if (action->text().section(QChar(u'\t'), 0, 0) == text)
            return action;
        if (action->menu()) {
            if (QAction* inner = actionNamed(*action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

// One row of the table: the tools written to the lesson's file, which are also what the window
// must report after opening it, and the badge text they give.
struct BadgeCase {
    const char* name;
    PracticeSettings kept;
    const char* badge;  // "" : hidden
};

// Lets a failing case be printed by its name; without it googletest would show the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const BadgeCase& c) { return out << c.name; }

// Kept values stand in the order mirrored, speed, loop in milliseconds, place left in
// milliseconds. The badge rounds loop ends to a tenth and carries: 61250 ms is 1:01.25 and reads
// 1:01.3, while 75960 ms is 1:15.96 and reads 1:16.0. A place left adds nothing to the badge.
const BadgeCase badgeCases[] = {
    {"NothingOn", {}, ""},
    {"PlaceLeftIsNoTool", {false, 1.0, std::nullopt, 64000L}, ""},
    {"Mirror", {true, 1.0, std::nullopt, std::nullopt}, "Mirrored"},
    {"Speed", {false, 0.8, std::nullopt, std::nullopt}, "0.8×"},
    {"Loop", {false, 1.0, PracticeLoop{12400, 15000}, std::nullopt}, "Loop 0:12.4–0:15.0"},
    {"LoopPastAMinuteToTheNearestTenth", {false, 1.0, PracticeLoop{61250, 75960}, std::nullopt},
     "Loop 1:01.3–1:16.0"},
    {"Everything", {true, 0.7, PracticeLoop{12400, 15000}, 20000L}, "Mirrored · 0.7× · Loop 0:12.4–0:15.0"},
};

class OpeningALesson : public ::testing::TestWithParam<BadgeCase> {};

// Opens a lesson with kept tools, compares window, video and badge with the row, then moves to a
// lesson without a file to see that nothing carries over.
TEST_P(OpeningALesson, RestoresItsToolsAndTheBadgeSaysWhichAreOn)
{
    const BadgeCase& c = GetParam();
    PlaybackWindow p("kelvo1", 6, 0);
    // Written before the select, because opening the lesson is what reads the file. The window
    // starts on entry 0, so selecting entry 3 is a real change of lesson.
    ASSERT_TRUE(writePracticeFile(PlaybackWindow::codeOfEntry(3), c.kept));
    p.select(3);

    EXPECT_EQ(p.w().practice(), c.kept);
    EXPECT_EQ(p.video().mirrored(), c.kept.mirrored);
    EXPECT_EQ(p.video().practiceSpeed(), c.kept.speed);
    // Mirror and speed reach the video on opening, but the loop is handed over when the lesson
    // plays; the KeptLoop test follows that half.
    EXPECT_FALSE(p.video().hasLoop()) << "the loop waits for a video";
    // The texts hold ×, · and –, so they are decoded as UTF-8 before comparing.
    EXPECT_EQ(p.w().practiceBadge->text(), QString::fromUtf8(c.badge));
    EXPECT_EQ(p.w().practiceBadge->isHidden(), std::string(c.badge).empty());
    // Over the video area's top-right corner, on the video's overlay (which
    // goes full screen with the picture).
    EXPECT_EQ(p.w().practiceBadge->parentWidget(), p.video().overlay());
    if (!p.w().practiceBadge->isHidden()) {
        // The badge's own position is relative to the overlay, so it is mapped to window
        // coordinates, the ones videoArea() uses.
        const QRect badge(p.w().practiceBadge->mapTo(&p.w(), QPoint(0, 0)), p.w().practiceBadge->size());
        EXPECT_TRUE(p.w().videoArea().contains(badge));
        EXPECT_GT(badge.center().x(), p.w().videoArea().center().x());
        EXPECT_LT(badge.center().y(), p.w().videoArea().center().y());
    }

    // The next lesson has none: everything goes back off.
    p.select(4);
    EXPECT_EQ(p.w().practice(), PracticeSettings{});
    EXPECT_FALSE(p.video().mirrored());
    EXPECT_EQ(p.video().practiceSpeed(), 1.0);
    EXPECT_TRUE(p.w().practiceBadge->isHidden());
}

// The row's name becomes part of the test's name, so a new row needs a unique name of letters and
// digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, OpeningALesson, ::testing::ValuesIn(badgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptLoop, IsArmedWhenTheLessonPlaysAndPlaybackStartsWhereItAlwaysDoes)
{
    PlaybackWindow p("kelvo1", 6, 0);
    // The place left, 9000 ms, would be unit 450 at 50 units a second. It is kept here so the test
    // can show that play does not jump to it.
    ASSERT_TRUE(writePracticeFile(PlaybackWindow::codeOfEntry(2), {false, 1.0, PracticeLoop{2000, 4000}, 9000L}));
    p.select(2);
    // 1000 units are 20 s, so both the loop and the place left lie inside the video.
    p.video().setLengthValue(1000);
    p.video().clearCalls();
    p.w().Label2_Click();
    // 2 s and 4 s at 25 frames a second are units 100 and 200.
    const int load = p.video().indexOf("setFile(" + p.videoPath(PlaybackWindow::codeOfEntry(2)) + ")");
    const int loop = p.video().indexOf("setLoop(100,200)");
    // A load that was never recorded must fail here, or the order check below could pass against a
    // negative index. With the load at 0 or later, a greater loop index also proves that the loop
    // was set.
    ASSERT_GE(load, 0);
    EXPECT_GT(loop, load);
    EXPECT_FALSE(p.video().called("setPosition(450)")) << "Resume is offered, never forced";
    EXPECT_TRUE(p.video().hasLoop());
    EXPECT_EQ(p.w().practiceBadge->text(), "Loop 0:02.0–0:04.0");
}

TEST(PlaceLeft, IsKeptForALessonWithToolsAndOfferedAsResume)
{
    PlaybackWindow p("kelvo1", 6, 0);
    p.select(1);
    p.video().setLengthValue(5000);
    p.w().Label2_Click();
    // Mirror is what makes this a lesson with tools; without one its place would not be written,
    // as the next test shows.
    QTest::keyClick(p.w().List1, Qt::Key_M);
    p.video().setPositionValue(3270);  // 65.4 s
    p.w().stop_Click();
    EXPECT_EQ(readPracticeFile(PlaybackWindow::codeOfEntry(1)),
              (PracticeSettings{true, 1.0, std::nullopt, 65400L}));

    // Going to another lesson and back makes the offer come from the kept file and not from the
    // state of the lesson just stopped.
    p.select(2);
    p.select(1);
    QMenu menu;
    // Filling a menu that is never shown lets its actions be triggered directly. The entry gives
    // whole seconds, so 65.4 s reads 1:05, yet resuming goes back to the exact unit 3270.
    p.w().fillPracticeMenu(menu);
    QAction* resume = actionNamed(menu, "Resume at 1:05");
    ASSERT_NE(resume, nullptr);
    p.video().clearCalls();
    resume->trigger();
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    EXPECT_EQ(p.video().position(), 3270);

    // Left at the end, nothing is offered.
    p.video().setPositionValue(4990);
    p.w().Label6_Click();
    EXPECT_EQ(readPracticeFile(PlaybackWindow::codeOfEntry(1)).leftAtMs, std::nullopt);
}

// Leaves the lesson 40 s into its 100 s, far from either end, so the missing file comes from the
// lack of tools and not from the position.
TEST(PlaceLeft, OfALessonWithoutToolsWritesNoFile)
{
    PlaybackWindow p("kelvo1", 6, 0);
    p.video().setLengthValue(5000);
    p.w().Label2_Click();
    p.video().setPositionValue(2000);
    p.w().Label6_Click();
    p.w().Label2_Click();
    p.video().setPositionValue(2000);
    p.w().stop_Click();
    p.w().Form_Unload();
    EXPECT_EQ(practiceFilesIn(p), std::vector<std::string>{});
}

// Goes through the ordinary buttons, slow motion and an end under repeat-one. The test does not
// clear the recorded calls, so a tool call made on the way, even one that sets a default value,
// fails it.
TEST(NoToolUsed, CallsNoToolAndWritesNoFile)
{
    PlaybackWindow p("kelvo2", 6, 1);
    p.video().setLengthValue(400);
    p.w().Label2_Click();
    p.w().pause_Click();
    p.w().Pauseoff_Click();
    p.w().Rewind_Click();
    p.w().SlowMotion_Click();
    // The tick is run by hand, so the test need not wait for the timer.
    p.w().Timer4_Timer();
    p.w().Slowoff_Click();
    p.w().Videoauto_Click();
    p.video().playToEnd();
    p.w().Label6_Click();
    p.w().Arepeat_Click();
    p.w().stop_Click();
    EXPECT_FALSE(anyPracticeCall(p.video()));
    EXPECT_TRUE(p.w().practiceBadge->isHidden());
    EXPECT_EQ(practiceFilesIn(p), std::vector<std::string>{});
}

TEST(PracticeMenu, OffersTheToolsAndRunsThem)
{
    PlaybackWindow p("kelvo1", 6, 2);
    p.video().setLengthValue(1000);
    {
        // Before play the loop and frame entries are present but disabled, which is why they are
        // looked up and then asked for isEnabled().
        QMenu idle;
        p.w().fillPracticeMenu(idle);
        ASSERT_NE(actionNamed(idle, "Mirror"), nullptr);
        EXPECT_FALSE(actionNamed(idle, "Loop: start A here")->isEnabled()) << "no frame to mark";
        EXPECT_FALSE(actionNamed(idle, "One frame back")->isEnabled());
        EXPECT_FALSE(actionNamed(idle, "One frame forward")->isEnabled());
        EXPECT_EQ(actionNamed(idle, "Resume at 0:00"), nullptr);
        for (const QAction* action : idle.actions())
            EXPECT_FALSE(action->text().startsWith("Resume")) << "nothing was left partway";
    }
    p.w().Label2_Click();
    p.video().setPositionValue(120);

    QMenu menu;
    p.w().fillPracticeMenu(menu);
    QAction* mirror = actionNamed(menu, "Mirror");
    ASSERT_TRUE(mirror->isCheckable());
    EXPECT_FALSE(mirror->isChecked());
    mirror->trigger();
    EXPECT_TRUE(p.video().mirrored());

    // This entry sits in the speed submenu; the lookup descends into it.
    actionNamed(menu, "0.6×")->trigger();
    EXPECT_EQ(p.video().practiceSpeed(), 0.6);

    actionNamed(menu, "One frame forward")->trigger();
    EXPECT_TRUE(p.video().called("stepFrame(1)"));
    actionNamed(menu, "Loop: start A here")->trigger();
    EXPECT_TRUE(p.w().loopStartMarked());

    // Built again, it shows the state now.
    QMenu again;
    // A filled menu does not follow later changes, so it is built anew after each group of them.
    // With A marked, the loop entry now offers B, and the submenu's title carries the current
    // speed.
    p.w().fillPracticeMenu(again);
    EXPECT_TRUE(actionNamed(again, "Mirror")->isChecked());
    EXPECT_TRUE(actionNamed(again, "0.6×")->isChecked());
    EXPECT_FALSE(actionNamed(again, "1×")->isChecked());
    EXPECT_NE(actionNamed(again, "Practice speed (0.6×)"), nullptr);
    ASSERT_NE(actionNamed(again, "Loop: end B here"), nullptr);
    p.video().setPositionValue(170);
    actionNamed(again, "Loop: end B here")->trigger();
    EXPECT_TRUE(p.video().hasLoop());

    QMenu looped;
    p.w().fillPracticeMenu(looped);
    // At 20 ms a unit, 120 is 2.4 s and 170 is 3.4 s. A single frame is two units, 0.04 s, so the
    // step taken before marking A does not alter the tenth shown.
    QAction* loop = actionNamed(looped, "Loop 0:02.4–0:03.4");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isChecked());
    // Triggering the checked entry drops the loop alone; mirror and speed stay on the badge.
    loop->trigger();
    EXPECT_FALSE(p.video().hasLoop());
    EXPECT_EQ(p.w().practiceBadge->text(), "Mirrored · 0.6×");
}

// What a right-click at a place of the window opens: the object name of the
// menu that pops up, "" for none.
std::string menuOpenedAt(PlaybackWindow& p, QPoint place)
{
    std::string opened;
    // A menu that runs its own event loop would hold sendEvent until it closes. This timer fires
    // inside that loop, notes the menu's name and closes it, so the call can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->objectName().toStdString();
            popup->close();
        }
    });
    // The event goes to the window itself, not to the child under the point, so the window has to
    // decide from the position whether a menu belongs there.
    QContextMenuEvent event(QContextMenuEvent::Mouse, place, p.w().mapToGlobal(place));
    QApplication::sendEvent(&p.w(), &event);
    // If no menu opened, the timer is still waiting. It must run before the return, because its
    // lambda refers to the local string.
    QApplication::processEvents();
    return opened;
}

TEST(PracticeMenu, OpensOnARightClickOverTheVideoAreaOnly)
{
    PlaybackWindow p("kelvo", 6, 2);
    const QRect area = p.w().videoArea();
    EXPECT_EQ(menuOpenedAt(p, area.center()), "practiceMenu");
    EXPECT_EQ(menuOpenedAt(p, area.topLeft() + QPoint(3, 3)), "practiceMenu");
    EXPECT_EQ(menuOpenedAt(p, p.harness().centreOf(p.w().List1)), "");
    EXPECT_EQ(menuOpenedAt(p, p.harness().centreOf(p.w().Label2)), "");
}

// Marks A at 390 and B at 398 of 400 units, so the loop takes in the video's last frame, then
// steps through it in slow motion with repeat-one on.
TEST(SlowMotionInALoop, StepsFromBBackToAWithoutEndingAtTheVideosEnd)
{
    PlaybackWindow p("kelvo1", 6, 2);
    p.video().setLengthValue(400);
    p.w().Videoauto_Click();  // repeat-one: an end would start the lesson again
    p.video().setPositionValue(390);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    p.video().setPositionValue(398);  // the first unit of the last frame
    QTest::keyClick(p.w().List1, Qt::Key_L);
    ASSERT_TRUE(p.video().hasLoop());
    p.w().SlowMotion_Click();
    ASSERT_TRUE(p.w().Timer4->isActive());
    p.video().clearCalls();

    std::vector<double> positions;
    // The loop is about five frames of two units long; 25 ticks give the steps room to come round.
    for (int tick = 0; tick < 25; ++tick) {
        p.w().Timer4_Timer();
        positions.push_back(p.video().position());
    }
    for (const double position : positions) {
        EXPECT_GE(position, 390);
        EXPECT_LE(position, 400);
    }
    // The frame at A covers units 390 and 391, so a position below 392 means a step landed on it.
    EXPECT_LT(*std::min_element(positions.begin(), positions.end()), 392) << "the steps came round to A";
    EXPECT_TRUE(p.w().Timer4->isActive());
    EXPECT_FALSE(p.video().called("stop()"));
    // These are the faces shown while slow motion and repeat-one are on, so neither mode was left
    // on the way round.
    EXPECT_EQ(facesOf(p.w()).slow, "normal speed");
    EXPECT_EQ(facesOf(p.w()).repeatOne, "exit");
}

// The same loop with B on the video's length itself, 400, where reaching B and reaching the end
// fall on the same unit. The loop must win.
TEST(SlowMotionInALoop, EndingAtTheVideosLastUnitRunsNoEndOfVideoRule)
{
    PlaybackWindow p("kelvo1", 6, 2);
    p.video().setLengthValue(400);
    p.w().Videoauto_Click();
    p.video().setPositionValue(390);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    p.video().setPositionValue(400);  // where the player holds the end
    QTest::keyClick(p.w().List1, Qt::Key_L);
    ASSERT_TRUE(p.video().hasLoop());
    p.w().SlowMotion_Click();
    p.video().clearCalls();
    for (int tick = 0; tick < 25; ++tick)
        p.w().Timer4_Timer();
    // Repeat-one would start the lesson again at an end.
    EXPECT_FALSE(p.video().called("stop()"));
    EXPECT_TRUE(p.w().Timer4->isActive());
    EXPECT_TRUE(p.video().hasLoop());
}

TEST(PracticeTools, ScreenReadersHearEachChange)
{
    PlaybackWindow p("kelvo2", 6, 2);
    p.video().setLengthValue(1000);
    frmSpell& w = p.w();
    w.Label2_Click();
    // The description is emptied before the key, so a key that announces nothing returns an empty
    // text and not the previous announcement.
    const auto announcedAfter = [&w](Qt::Key key) {
        w.setAccessibleDescription(QString());
        QTest::keyClick(w.List1, key);
        return w.accessibleDescription();
    };
    EXPECT_EQ(announcedAfter(Qt::Key_M), "Mirrored");
    EXPECT_EQ(announcedAfter(Qt::Key_M), "Mirror off");
    EXPECT_EQ(announcedAfter(Qt::Key_BracketLeft), "Speed 0.9×");
    EXPECT_EQ(announcedAfter(Qt::Key_Backspace), "Speed 1×");
    // The L key goes through three states: mark A, mark B, loop off. The position is moved between
    // the first two presses so that B lies after A, at 4 s against 2 s.
    p.video().setPositionValue(100);
    EXPECT_EQ(announcedAfter(Qt::Key_L), "Loop start");
    p.video().setPositionValue(200);
    EXPECT_EQ(announcedAfter(Qt::Key_L), "Loop on");
    EXPECT_EQ(announcedAfter(Qt::Key_L), "Loop off");
}

}  // namespace
}  // namespace kelvo::test

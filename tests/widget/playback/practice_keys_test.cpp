// The lesson window's keys: each runs exactly what its button runs, the
// practice keys drive the practice tools, and the list and the notes editor
// keep the keys that are theirs.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "media/video_component.h"
#include "ui/corner_badge.h"
#include "ui/key_sheet.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// Everything a handler can change, with the install root taken out of paths.
struct Outcome {
    std::vector<std::string> calls;
    Faces faces;
    float fullScreenOn;
    int playOn;
    bool stepping;
    int state;
    double position;
    // Compares the position and the other numbers exactly, which works because both runs replay
    // the same scripted steps instead of real playback.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints both outcomes through this when a comparison fails, so a mismatch shows the
// faces and the calls in words.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << o.faces << " full screen " << o.fullScreenOn << " play " << o.playOn << " stepping " << o.stepping
        << " state " << o.state << " position " << o.position << " calls";
    for (const std::string& call : o.calls)
        out << " " << call;
    return out;
}

Outcome outcomeOf(PlaybackWindow& p)
{
    Outcome o{{}, facesOf(p.w()), p.w().FullScreenOn, p.w().PlayOn, p.w().Timer4->isActive(),
              p.video().playerState(), p.video().position()};
    const std::string root = p.harness().root().path();
    for (std::string call : p.video().calls()) {
        // The outcomes compared come from separate windows, and a call that names a file would
        // differ by its install root alone. With the root replaced by a fixed mark, equal calls
        // compare equal; calls without a path pass through unchanged.
        if (const auto at = call.find(root); at != std::string::npos)
            call.replace(at, root.size(), "<root>/");
        o.calls.push_back(std::move(call));
    }
    return o;
}

struct ButtonKeyCase {
    const char* name;
    const char* build;
    Start start;
    Qt::Key key;
    void (frmSpell::*handler)();  // nullptr: the key does nothing
};

std::ostream& operator<<(std::ostream& out, const ButtonKeyCase& c) { return out << c.name; }

// Each row opens three windows: one for the handler and two for the key. The same key appears with
// different starts because its handler depends on what the window is doing: Space stands for
// Label2_Click when idle, pause_Click while playing and Pauseoff_Click while paused.
const ButtonKeyCase buttonKeyCases[] = {
    {"SpaceWithNoVideoPlaysOnce", "kelvo1", Start::idle, Qt::Key_Space, &frmSpell::Label2_Click},
    {"SpaceWhilePlayingPauses", "kelvo1", Start::playing, Qt::Key_Space, &frmSpell::pause_Click},
    {"SpaceWhilePlayingPausesKelvo", "kelvo", Start::playing, Qt::Key_Space, &frmSpell::pause_Click},
    {"SpaceWhilePausedContinues", "kelvo2", Start::paused, Qt::Key_Space, &frmSpell::Pauseoff_Click},
    {"SpaceInSlowMotionDoesWhatPauseNotDoes", "kelvo1", Start::slowMotion, Qt::Key_Space, nullptr},
    {"LeftRewinds", "kelvo1", Start::playing, Qt::Key_Left, &frmSpell::Rewind_Click},
    {"LeftRewindsInSlowMotion", "kelvo", Start::slowMotion, Qt::Key_Left, &frmSpell::Rewind_Click},
    {"RightForwards", "kelvo1", Start::paused, Qt::Key_Right, &frmSpell::Forward_Click},
    {"RightWithNoVideo", "kelvo2", Start::idle, Qt::Key_Right, &frmSpell::Forward_Click},
    {"SStartsSlowMotion", "kelvo1", Start::playing, Qt::Key_S, &frmSpell::SlowMotion_Click},
    {"SWithNoVideoStartsTheLessonStepped", "kelvo", Start::idle, Qt::Key_S, &frmSpell::SlowMotion_Click},
    {"SInSlowMotionIsNormalSpeed", "kelvo2", Start::slowMotion, Qt::Key_S, &frmSpell::Slowoff_Click},
};

enum class Target { list, window };

Outcome afterKey(const ButtonKeyCase& c, Target target)
{
    // A new window for each run keeps earlier runs out of the outcome. afterHandler opens with the
    // same six lessons and list position 2, and the two must stay alike for the comparison to mean
    // anything.
    PlaybackWindow p(c.build, 6, 2);
    bringTo(p, c.start, Played::partway);
    QWidget* receiver = target == Target::list ? static_cast<QWidget*>(p.w().List1) : &p.w();
    QTest::keyClick(receiver, c.key);
    return outcomeOf(p);
}

Outcome afterHandler(const ButtonKeyCase& c)
{
    PlaybackWindow p(c.build, 6, 2);
    bringTo(p, c.start, Played::partway);
    // Without a handler the expected outcome is the start itself with no calls, so the key has to
    // leave everything in Outcome untouched.
    if (c.handler)
        (p.w().*c.handler)();
    return outcomeOf(p);
}

class ButtonKeys : public ::testing::TestWithParam<ButtonKeyCase> {};

TEST_P(ButtonKeys, RunExactlyTheirButtonsHandler)
{
    const ButtonKeyCase& c = GetParam();
    const Outcome expected = afterHandler(c);
    // Guards against an empty comparison: if the handler made no video call and left the first
    // faces showing, a key that does nothing could pass as well. Rows without a handler skip this,
    // because doing nothing is what they expect.
    if (c.handler)
        ASSERT_FALSE(expected.calls.empty() && expected.faces == firstFaces()) << "the handler did nothing to compare";
    // In the list, which has the focus as the window opens, and in the window
    // itself, where keys arrive that another control left alone.
    EXPECT_EQ(afterKey(c, Target::list), expected);
    EXPECT_EQ(afterKey(c, Target::window), expected);
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ButtonKeys, ::testing::ValuesIn(buttonKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The practice keys, pressed in the list one after the other.
struct PracticeKeyCase {
    const char* name;
    Start start;
    std::vector<Qt::Key> keys;
    std::function<void(PlaybackWindow&)> check;
};

std::ostream& operator<<(std::ostream& out, const PracticeKeyCase& c) { return out << c.name; }

// Builds a check that the video, the window's settings and the badge agree on the speed. The
// values are compared exactly, so a step has to land on 1.1 itself and not on a number close to
// it. An empty badge text goes with normal speed.
std::function<void(PlaybackWindow&)> speedIs(double speed, const char* badge)
{
    // Captures by copy because the check runs after speedIs has returned; badge points to a string
    // literal, which lives as long as the program.
    return [=](PlaybackWindow& p) {
        EXPECT_EQ(p.video().practiceSpeed(), speed);
        EXPECT_EQ(p.w().practice().speed, speed);
        EXPECT_EQ(p.w().practiceBadge->text(), QString::fromUtf8(badge));
    };
}

// Some rows press more often than the limit needs: going down from 1.0 in tenths, half speed comes
// at the fifth press, so seven presses also show that the speed holds there.
const PracticeKeyCase practiceKeyCases[] = {
    {"MMirrors", Start::playing, {Qt::Key_M},
     [](PlaybackWindow& p) {
         EXPECT_TRUE(p.video().mirrored());
         EXPECT_EQ(p.w().practiceBadge->text(), "Mirrored");
         EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
         EXPECT_EQ(p.video().position(), 120);
     }},
    {"MTwiceMirrorsBack", Start::idle, {Qt::Key_M, Qt::Key_M},
     [](PlaybackWindow& p) {
         EXPECT_FALSE(p.video().mirrored());
         EXPECT_TRUE(p.w().practiceBadge->isHidden());
     }},
    {"BracketRightIsOneStepFaster", Start::playing, {Qt::Key_BracketRight}, speedIs(1.1, "1.1×")},
    {"BracketLeftIsOneStepSlower", Start::playing, {Qt::Key_BracketLeft}, speedIs(0.9, "0.9×")},
    {"SlowestIsHalfSpeed", Start::idle, std::vector<Qt::Key>(7, Qt::Key_BracketLeft), speedIs(0.5, "0.5×")},
    {"FastestIs1_25", Start::idle, std::vector<Qt::Key>(4, Qt::Key_BracketRight), speedIs(1.25, "1.25×")},
    {"BackspaceIsNormalSpeed", Start::paused, {Qt::Key_BracketLeft, Qt::Key_BracketLeft, Qt::Key_Backspace},
     speedIs(1.0, "")},
    {"CommaPausesAndStepsBack", Start::playing, {Qt::Key_Comma},
     [](PlaybackWindow& p) {
         EXPECT_TRUE(p.video().called("stepFrame(-1)"));
         // The lesson was playing, so the pause has to be part of what the key does, and the pause
         // button has to follow with its other face.
         EXPECT_EQ(p.video().playerState(), VideoComponent::Paused);
         EXPECT_EQ(facesOf(p.w()).pause, "continue");
     }},
    {"PeriodStepsForward", Start::paused, {Qt::Key_Period, Qt::Key_Period},
     [](PlaybackWindow& p) {
         // The whole list is compared, so a lesson that is already paused must not be paused again
         // before the step.
         EXPECT_EQ(p.video().calls(), (std::vector<std::string>{"stepFrame(1)", "stepFrame(1)"}));
         // A frame is two units long: 120 plus two steps of 2 is 124.
         EXPECT_EQ(p.video().position(), 124);
         EXPECT_EQ(facesOf(p.w()).pause, "continue");
     }},
    {"FrameStepsWaitForAVideo", Start::idle, {Qt::Key_Comma, Qt::Key_Period},
     [](PlaybackWindow& p) { EXPECT_TRUE(p.video().calls().empty()); }},
    {"FrameStepsLeaveSlowMotionAlone", Start::slowMotion, {Qt::Key_Period},
     [](PlaybackWindow& p) {
         EXPECT_TRUE(p.video().calls().empty());
         EXPECT_TRUE(p.w().Timer4->isActive());
     }},
    {"LMarksTheLoopStart", Start::paused, {Qt::Key_L},
     [](PlaybackWindow& p) {
         EXPECT_TRUE(p.w().loopStartMarked());
         // One mark is half a section: the window remembers A, the badge ends in an open dash, and
         // the video gets no loop until B is set.
         EXPECT_FALSE(p.video().hasLoop());
         EXPECT_EQ(p.w().practiceBadge->text(), "Loop 0:02.4–");  // unit 120 at 25 frames a second
     }},
    {"LWithNoVideoMarksNothing", Start::idle, {Qt::Key_L},
     [](PlaybackWindow& p) {
         EXPECT_FALSE(p.w().loopStartMarked());
         EXPECT_TRUE(p.w().practiceBadge->isHidden());
     }},
    {"QuestionMarkShowsTheKeys", Start::playing, {Qt::Key_Question},
     [](PlaybackWindow& p) {
         // The sheet pointer can be null, as the notes editor's test allows, so it is tested
         // before use. ASSERT leaves this lambda alone; the list check in DriveTheTools still
         // runs.
         ASSERT_NE(p.w().keySheet, nullptr);
         EXPECT_TRUE(p.w().keySheet->isOpen());
         EXPECT_TRUE(p.w().videoArea().contains(p.w().keySheet->geometry()));
     }},
    {"F1ShowsTheKeys", Start::idle, {Qt::Key_F1},
     [](PlaybackWindow& p) {
         ASSERT_NE(p.w().keySheet, nullptr);
         EXPECT_TRUE(p.w().keySheet->isOpen());
     }},
    {"AnyKeyClosesTheSheetAndDoesNothingElse", Start::playing, {Qt::Key_F1, Qt::Key_M},
     [](PlaybackWindow& p) {
         EXPECT_FALSE(p.w().keySheet->isOpen());
         EXPECT_FALSE(p.video().mirrored());
     }},
};

class PracticeKeys : public ::testing::TestWithParam<PracticeKeyCase> {};

TEST_P(PracticeKeys, DriveTheTools)
{
    const PracticeKeyCase& c = GetParam();
    PlaybackWindow p("kelvo1", 6, 2);
    bringTo(p, c.start, Played::partway);
    for (const Qt::Key key : c.keys)
        QTest::keyClick(p.w().List1, key);
    c.check(p);
    // No key of the tools moves the list.
    EXPECT_EQ(p.w().List1->listIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, PracticeKeys, ::testing::ValuesIn(practiceKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopKey, SecondPressSetsTheLoopFromAAndThirdTurnsItOff)
{
    PlaybackWindow p("kelvo1", 6, 2);
    bringTo(p, Start::playing, Played::partway);
    // Fifty units make a second, so A at 150 is 3.0 s and B at 300 is 6.0 s. The video loops in
    // units, while the window's settings keep milliseconds.
    p.video().setPositionValue(150);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    p.video().setPositionValue(300);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    EXPECT_TRUE(p.video().hasLoop());
    EXPECT_EQ(p.video().loopStart(), 150);
    EXPECT_EQ(p.video().loopEnd(), 300);
    EXPECT_EQ(p.video().position(), 150) << "the loop starts at A";
    EXPECT_EQ(p.w().practiceBadge->text(), "Loop 0:03.0–0:06.0");
    ASSERT_TRUE(p.w().practice().loop);
    EXPECT_EQ(*p.w().practice().loop, (PracticeLoop{3000, 6000}));

    // Inside the loop but away from both ends, so a jump to A or B on switching off would show.
    p.video().setPositionValue(200);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    EXPECT_FALSE(p.video().hasLoop());
    EXPECT_FALSE(p.w().practice().loop);
    EXPECT_EQ(p.video().position(), 200) << "the loop off plays on from where it is";
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    EXPECT_TRUE(p.w().practiceBadge->isHidden());
}

TEST(LoopKey, BBeforeAMakesTheSameSection)
{
    PlaybackWindow p("kelvo1", 6, 2);
    bringTo(p, Start::paused, Played::partway);
    p.video().setPositionValue(300);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    // Set to the same unit again, so B equals A: no loop is made, and the mark stays for another
    // try.
    p.video().setPositionValue(300);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    EXPECT_FALSE(p.video().hasLoop()) << "one frame is no section";
    EXPECT_TRUE(p.w().loopStartMarked());
    p.video().setPositionValue(100);
    QTest::keyClick(p.w().List1, Qt::Key_L);
    // Marked at 300 and then at 100, the two ends are put in order, so the earlier one becomes the
    // start.
    EXPECT_EQ(p.video().loopStart(), 100);
    EXPECT_EQ(p.video().loopEnd(), 300);
}

TEST(ListKeys, LettersAToIJumpToTheirLevel)
{
    // Nine lessons give one entry for each letter from A to I. CAIE begins away from entry 0, so A
    // is a real move, and it takes in both ends. Looping over a std::string keeps the literal's
    // closing zero out.
    PlaybackWindow p("kelvo1", 9, 0);
    // Entry i holds the lesson of level 'A' + i.
    for (const char level : std::string("CAIE")) {
        QTest::keyClick(p.w().List1, level);
        EXPECT_EQ(p.w().List1->listIndex(), level - 'A') << level;
        // Slots count from 1 and entries from 0: C is entry 2 and slot 3.
        EXPECT_EQ(p.w().CurrentSlot, level - 'A' + 1) << level;
        // Letters typed in a row would make one word for the list's search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
    }
}

TEST(ListKeys, TheListsMovesStayTheLists)
{
    PlaybackWindow p("kelvo", 6, 2);
    struct Move {
        Qt::Key key;
        int index;
    };
    // The moves form a chain, each starting where the last one ended: from 2 down to 3, up to 2,
    // End to 5, Home to 0. Reordering them changes the expected indexes.
    for (const Move move : {Move{Qt::Key_Down, 3}, Move{Qt::Key_Up, 2}, Move{Qt::Key_End, 5}, Move{Qt::Key_Home, 0},
                            Move{Qt::Key_PageDown, 5}, Move{Qt::Key_PageUp, 0}}) {
        QTest::keyClick(p.w().List1, move.key);
        EXPECT_EQ(p.w().List1->listIndex(), move.index) << move.key;
    }
    // Enter shows the lesson again and touches no video.
    p.video().clearCalls();
    QTest::keyClick(p.w().List1, Qt::Key_Return);
    EXPECT_TRUE(p.video().calls().empty());
}

TEST(NotesEditorKeys, StayText)
{
    PlaybackWindow p("kelvo1", 6, 2);
    bringTo(p, Start::playing, Played::partway);
    p.w().Helptext_Click();
    ASSERT_TRUE(isShown(p.w().Text3));
    p.w().Text3->setFocus();
    ASSERT_TRUE(p.w().Text3->hasFocus());
    p.video().clearCalls();
    // The text is made up largely of the window's own keys: S, M, L, comma, brackets, space and
    // period would act on the lesson if the window took them.
    QTest::keyClicks(p.w().Text3, "Slow ML, [step] 1.");
    QTest::keyClick(p.w().Text3, Qt::Key_Left);
    QTest::keyClick(p.w().Text3, Qt::Key_Backspace);
    QTest::keyClick(p.w().Text3, Qt::Key_F1);
    // Left puts the caret between the 1 and the period, so Backspace takes the 1 away; if either
    // key went to the window instead, the text would differ.
    EXPECT_EQ(p.w().Text3->toPlainText(), "Slow ML, [step] .");
    EXPECT_TRUE(p.video().calls().empty());
    EXPECT_FALSE(p.w().practice().toolsOn());
    EXPECT_TRUE(p.w().keySheet == nullptr || !p.w().keySheet->isOpen());
    EXPECT_FALSE(p.w().Timer4->isActive());
}

TEST(KeysWithCtrlOrAlt, AreNotTheWindows)
{
    PlaybackWindow p("kelvo1", 6, 2);
    bringTo(p, Start::playing, Played::partway);
    // Both keys are live here without the modifier: M would mirror the picture and Space would
    // pause the playing lesson.
    QTest::keyClick(p.w().List1, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(p.w().List1, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(p.video().mirrored());
    EXPECT_FALSE(p.video().called("pause()"));
}

}  // namespace
}  // namespace kelvo::test

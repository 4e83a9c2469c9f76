// The repeat modes driven by the media events and by Timer4's tick: what the
// end of a lesson does in each mode, at a lesson in the middle of the list and
// at the last one.
#include <string>

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

enum class Mode { playOnce, rotateAll, repeatOne };

// Entries count from 0, so five lessons give a lastEntry of 4. The tables below use it for the
// cases where no next lesson is left.
constexpr int lessonCount = 5;
constexpr int lastEntry = lessonCount - 1;

// Sets the mode through the window's own click handlers, so the tests depend on what a click does
// and not on private flags. Call it before clearCalls(), because the clicks may leave entries in
// the video's log.
void enter(frmSpell& w, Mode mode, bool fullScreen)
{
    switch (mode) {
    case Mode::playOnce:
        w.Label2_Click();
        break;
    case Mode::rotateAll:
        w.Arepeat_Click();
        break;
    case Mode::repeatOne:
        w.Videoauto_Click();
        break;
    }
    // The full-screen clicks follow the mode click because Label2_Click sets FullScreenOn back to
    // 0 and would undo them. After both clicks the picture is in FullScreenMode, which is the
    // state the full-screen cases start from.
    if (fullScreen) {
        w.FullScreenLabel_Click();
        w.FullScreenEsc_Click();
    }
}

// What follows the end of a lesson.
enum class Then { stops, playsNext, playsAgain };

// One row of the table: the mode and entry to start from, and in then the group of checks that
// FollowsTheMode runs after the end.
struct EndCase {
    const char* name;
    Mode mode;
    int entry;
    bool fullScreen;
    Then then;
};

// Lets GoogleTest print a failing parameter by its name; without it the struct would be dumped as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

// The last entry is where the modes stop differing: rotateAll does not wrap from entry 4 to 0, and
// repeatOne does not play entry 4 again, so both end like playOnce. Full screen does not change
// which lesson comes next.
const EndCase endCases[] = {
    {"PlayOnceMiddleStops", Mode::playOnce, 2, false, Then::stops},
    {"PlayOnceLastStops", Mode::playOnce, lastEntry, false, Then::stops},
    {"RotateAllMiddlePlaysTheNext", Mode::rotateAll, 2, false, Then::playsNext},
    {"RotateAllFirstPlaysTheNext", Mode::rotateAll, 0, false, Then::playsNext},
    {"RotateAllFullScreenPlaysTheNextFullScreen", Mode::rotateAll, 1, true, Then::playsNext},
    {"RotateAllLastStops", Mode::rotateAll, lastEntry, false, Then::stops},
    {"RotateAllLastFullScreenStops", Mode::rotateAll, lastEntry, true, Then::stops},
    {"RepeatOneMiddlePlaysAgain", Mode::repeatOne, 2, false, Then::playsAgain},
    {"RepeatOneFullScreenPlaysAgain", Mode::repeatOne, 3, true, Then::playsAgain},
    {"RepeatOneLastStops", Mode::repeatOne, lastEntry, false, Then::stops},
};

class EndOfPlayback : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfPlayback, FollowsTheMode)
{
    const EndCase& c = GetParam();
    PlaybackWindow p("kelvo1", lessonCount, c.entry);
    frmSpell& w = p.w();
    ASSERT_EQ(w.List1->listIndex(), c.entry);
    // Slots count from 1 while list entries count from 0. Five lessons fill slots 1 to 5, which
    // leaves 6 as the first free one.
    ASSERT_EQ(w.FirstFreeSlot, lessonCount + 1);
    enter(w, c.mode, c.fullScreen);
    p.video().setLengthValue(50);
    // Drops what the setup logged, so a play() or setFile() found later was caused by the end of
    // the lesson.
    p.video().clearCalls();

    // Raises the end event first and the change to Stopped second, so the window has handled both
    // by the time this returns.
    p.video().playToEnd();

    const int mode = c.fullScreen ? VideoComponent::FullScreenMode : VideoComponent::FittedMode;
    switch (c.then) {
    case Then::stops:
        EXPECT_EQ(w.List1->listIndex(), c.entry);
        // An empty file name shows that the lesson was unloaded; a player that had merely stopped
        // would still name it.
        EXPECT_TRUE(p.video().file().isEmpty());
        EXPECT_EQ(p.video().playerState(), VideoComponent::Stopped);
        EXPECT_EQ(facesOf(w), firstFaces());
        EXPECT_EQ(w.FullScreenOn, 0);
        EXPECT_EQ(w.PlayOn, 0);
        EXPECT_FALSE(p.video().called("play()"));
        break;
    case Then::playsNext: {
        EXPECT_EQ(w.List1->listIndex(), c.entry + 1);
        // Entry e sits in slot e + 1, so the next lesson is in slot e + 2: from entry 2 the list
        // moves to entry 3, which is slot 4.
        EXPECT_EQ(w.CurrentSlot, c.entry + 2);
        const std::string next = PlaybackWindow::codeOfEntry(c.entry + 1);
        EXPECT_EQ(p.video().file().toStdString(), p.videoPath(next));
        EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
        EXPECT_EQ(p.video().pictureMode(), mode);
        EXPECT_TRUE(w.rotateAllOn());
        EXPECT_EQ(w.FullScreenOn, c.fullScreen ? 1 : 0);
        // Full screen plays once more after pics; windowed plays once.
        const int firstPlay = p.video().indexOf("play()");
        // The search starts one past the first play(), so it finds a second call or gives a
        // negative index. Comparing the result with fullScreen checks both ways: a second play()
        // must be there in full screen and must be absent in a window.
        EXPECT_EQ(p.video().indexOf("play()", firstPlay + 1) >= 0, c.fullScreen);
        if (c.fullScreen)
            EXPECT_EQ(w.Label1->text().toStdString(), " " + next + " ");
        break;
    }
    case Then::playsAgain:
        EXPECT_EQ(w.List1->listIndex(), c.entry);
        EXPECT_EQ(p.video().file().toStdString(), p.videoPath(PlaybackWindow::codeOfEntry(c.entry)));
        EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
        EXPECT_TRUE(w.repeatOneOn());
        EXPECT_EQ(p.video().pictureMode(), mode);
        // Windowed reloads the lesson; full screen plays on from the start,
        // where rewind at end has brought it.
        EXPECT_EQ(p.video().called("setFile(" + p.videoPath(PlaybackWindow::codeOfEntry(c.entry)) + ")"),
                  !c.fullScreen);
        EXPECT_EQ(p.video().position(), 0);
        break;
    }
}

// The row's name becomes the end of the test's name, as in
// Table/EndOfPlayback.FollowsTheMode/RotateAllLastStops. Names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EndOfPlayback, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Timer4's tick at the end of a lesson in slow motion.
enum class TickThen { stepsOn, stops, stepsTheNext, stepsAgain };

struct TickCase {
    const char* name;
    Mode mode;
    int entry;
    double position;  // before the tick
    TickThen then;
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) { return out << c.name; }

constexpr double lessonLength = 50;

// The end counts as reached one unit before the length. With a length of 50, a tick at 48 still
// steps to 49, while a tick at 49 or 50 ends the lesson. Unlike at normal speed, repeatOne starts
// the last lesson again here.
const TickCase tickCases[] = {
    {"PlayOnceBeforeTheEndStepsOn", Mode::playOnce, 1, 10, TickThen::stepsOn},
    {"PlayOnceOneUnitBeforeTheEndStepsOn", Mode::playOnce, 1, lessonLength - 2, TickThen::stepsOn},
    {"PlayOnceAtTheEndStops", Mode::playOnce, 1, lessonLength - 1, TickThen::stops},
    {"PlayOnceLastAtTheEndStops", Mode::playOnce, lastEntry, lessonLength - 1, TickThen::stops},
    {"RotateAllBeforeTheEndStepsOn", Mode::rotateAll, 1, 20, TickThen::stepsOn},
    {"RotateAllAtTheEndStepsTheNext", Mode::rotateAll, 1, lessonLength - 1, TickThen::stepsTheNext},
    {"RotateAllLastAtTheEndStops", Mode::rotateAll, lastEntry, lessonLength - 1, TickThen::stops},
    {"RepeatOneAtTheEndStepsAgain", Mode::repeatOne, 2, lessonLength - 1, TickThen::stepsAgain},
    {"RepeatOneLastAtTheEndStepsAgain", Mode::repeatOne, lastEntry, lessonLength, TickThen::stepsAgain},
};

class SlowMotionTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(SlowMotionTick, FollowsTheMode)
{
    const TickCase& c = GetParam();
    PlaybackWindow p("kelvo", lessonCount, c.entry);
    frmSpell& w = p.w();
    ASSERT_EQ(w.List1->listIndex(), c.entry);
    enter(w, c.mode, false);
    w.SlowMotion_Click();
    ASSERT_TRUE(w.Timer4->isActive());
    // Ticks come from the test alone.
    w.Timer4->setInterval(60'000);
    // The timer must keep running because the checks below read isActive(). At a minute per tick,
    // none of its own ticks falls between the setup and the direct call to Timer4_Timer().
    w.Timer4->start();
    p.video().setLengthValue(lessonLength);
    p.video().setPositionValue(c.position);
    p.video().clearCalls();

    w.Timer4_Timer();

    const std::string own = p.videoPath(PlaybackWindow::codeOfEntry(c.entry));
    switch (c.then) {
    case TickThen::stepsOn:
        EXPECT_EQ(p.video().position(), c.position + 1);
        // Comparing the whole log proves that the tick makes this one call and nothing else. The
        // cast to int matters: from position 10 the text must be "setPosition(11)", while
        // to_string of a double would give "11.000000".
        EXPECT_EQ(p.video().calls(), std::vector<std::string>{"setPosition(" + std::to_string(int(c.position) + 1) + ")"});
        EXPECT_TRUE(w.Timer4->isActive());
        // In slow motion the player stays paused, and the picture advances through the position
        // steps alone.
        EXPECT_EQ(p.video().playerState(), VideoComponent::Paused);
        break;
    case TickThen::stops:
        EXPECT_FALSE(w.Timer4->isActive());
        EXPECT_TRUE(p.video().file().isEmpty());
        EXPECT_EQ(facesOf(w), firstFaces());
        EXPECT_EQ(w.List1->listIndex(), c.entry);
        break;
    // Slow motion carries over to the next lesson: it is loaded, held paused at position 0, and
    // the timer stays active to step through it.
    case TickThen::stepsTheNext:
        EXPECT_EQ(w.List1->listIndex(), c.entry + 1);
        EXPECT_EQ(p.video().file().toStdString(), p.videoPath(PlaybackWindow::codeOfEntry(c.entry + 1)));
        EXPECT_TRUE(w.Timer4->isActive());
        EXPECT_EQ(p.video().playerState(), VideoComponent::Paused);
        EXPECT_EQ(p.video().position(), 0);
        EXPECT_TRUE(w.rotateAllOn());
        // The control shows what a click would bring: "normal speed" while slow motion runs,
        // "slow" once it has ended.
        EXPECT_EQ(facesOf(w).slow, "normal speed");
        break;
    case TickThen::stepsAgain:
        EXPECT_EQ(w.List1->listIndex(), c.entry);
        EXPECT_TRUE(p.video().called("setRewindAtEnd(true)"));
        // The lesson is loaded again from its file, so the position of 0 checked below belongs to
        // a fresh start, not to a step backwards.
        EXPECT_TRUE(p.video().called("setFile(" + own + ")"));
        EXPECT_TRUE(w.Timer4->isActive());
        EXPECT_EQ(p.video().playerState(), VideoComponent::Paused);
        EXPECT_EQ(p.video().position(), 0);
        EXPECT_TRUE(w.repeatOneOn());
        EXPECT_EQ(w.FullScreenOn, 0);
        EXPECT_EQ(facesOf(w).slow, "normal speed");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SlowMotionTick, ::testing::ValuesIn(tickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlowMotionTickErrors, ATickWithNoVideoLoadedStops)
{
    PlaybackWindow p("kelvo1", 3, 0);
    p.w().Arepeat_Click();
    // An empty name unloads the video while rotateAll is still on. The tick must then fall back to
    // the first faces and not move on to another lesson.
    p.video().setFile(QString());
    p.w().Timer4_Timer();
    EXPECT_EQ(facesOf(p.w()), firstFaces());
    EXPECT_FALSE(p.w().Timer4->isActive());
}

TEST(SlowMotionTickErrors, RealTicksStepOneUnitEach)
{
    PlaybackWindow p("kelvo2", 3, 0);
    p.w().Label2_Click();
    // A length of 1000 keeps the end out of reach: even the full wait of 2000 ms gives about 40
    // ticks, from 100 to about 140.
    p.video().setLengthValue(1000);
    p.video().setPositionValue(100);
    p.w().SlowMotion_Click();
    p.video().clearCalls();
    // Six ticks of 50 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.video().position() >= 106; }, 2000)) << p.video().position();
    // The wait runs the event loop, which lets the timer fire, and may notice 106 a little late.
    // The first call is therefore the one with an exact value: 100 plus one step.
    EXPECT_EQ(p.video().calls().front(), "setPosition(101)");
    EXPECT_EQ(p.w().Timer4->interval(), 50);
    // Qt's default coarse timer may be off by 5 percent, about 2.5 ms on a 50 ms interval; a
    // precise one aims at the millisecond.
    EXPECT_EQ(p.w().Timer4->timerType(), Qt::PreciseTimer);
}

// Here state is the new state reported to the window, and plays tells whether the window must
// answer it with play().
struct StateCase {
    const char* name;
    Mode mode;
    int state;
    bool plays;
};

std::ostream& operator<<(std::ostream& out, const StateCase& c) { return out << c.name; }

// A single pair leads to play(): rotateAll with Stopped. A paused player in rotateAll must stay
// paused, or the user could not pause there.
const StateCase stateCases[] = {
    {"RotateAllStoppedPlays", Mode::rotateAll, VideoComponent::Stopped, true},
    {"RotateAllPausedStaysPaused", Mode::rotateAll, VideoComponent::Paused, false},
    {"RotateAllPlayingNothing", Mode::rotateAll, VideoComponent::Playing, false},
    {"RepeatOneStoppedNothing", Mode::repeatOne, VideoComponent::Stopped, false},
    {"PlayOnceStoppedNothing", Mode::playOnce, VideoComponent::Stopped, false},
};

class StateChange : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateChange, PlaysAStoppedPlayerInRotateAllOnly)
{
    const StateCase& c = GetParam();
    PlaybackWindow p("kelvo1", 3, 0);
    enter(p.w(), c.mode, false);
    p.video().clearCalls();
    p.video().raiseStateChange(c.state);
    EXPECT_EQ(p.video().called("play()"), c.plays);
    // The size check catches other calls too, such as a setFile() that called("play()") would not
    // notice.
    EXPECT_EQ(p.video().calls().size(), c.plays ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, StateChange, ::testing::ValuesIn(stateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutomaticPlay, AClickedLessonPlaysInRotateAllAndRotationGoesOnFromIt)
{
    PlaybackWindow p("kelvo1", 5, 0);
    p.w().Arepeat_Click();
    // Starts from entry 3 of 0 to 4, so the first end moves to entry 4 and the second finds no
    // next lesson and stops.
    p.select(3);
    EXPECT_EQ(p.video().file().toStdString(), p.videoPath(PlaybackWindow::codeOfEntry(3)));
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    p.video().playToEnd();
    EXPECT_EQ(p.w().List1->listIndex(), 4);
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    p.video().playToEnd();
    EXPECT_EQ(facesOf(p.w()), firstFaces());
    EXPECT_TRUE(p.video().file().isEmpty());
}

TEST(AutomaticPlay, FullScreenStaysForEveryLessonOfRotateAll)
{
    PlaybackWindow p("kelvo", 3, 0);
    p.w().Arepeat_Click();
    p.w().FullScreenLabel_Click();
    p.w().FullScreenEsc_Click();
    EXPECT_EQ(p.video().pictureMode(), VideoComponent::FullScreenMode);
    p.video().playToEnd();
    EXPECT_EQ(p.w().List1->listIndex(), 1);
    EXPECT_EQ(p.video().pictureMode(), VideoComponent::FullScreenMode);
    // The choice must survive the change of lesson, since the window reads as full screen again
    // without another click.
    EXPECT_EQ(p.w().FullScreenOn, 1);
    // Play once clears the full-screen choice.
    p.w().Label2_Click();
    EXPECT_EQ(p.w().FullScreenOn, 0);
    EXPECT_EQ(p.video().pictureMode(), VideoComponent::FittedMode);
}

TEST(AutomaticPlay, SlowMotionIsEndedByANewSelection)
{
    PlaybackWindow p("kelvo1", 4, 0);
    p.w().Label2_Click();
    p.w().SlowMotion_Click();
    // Choosing a lesson by hand leaves slow motion, unlike the automatic step to the next one in
    // SlowMotionTick: the timer stops and the new lesson plays at normal speed.
    p.select(2);
    EXPECT_FALSE(p.w().Timer4->isActive());
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    EXPECT_EQ(facesOf(p.w()).slow, "slow");
}

}  // namespace
}  // namespace kelvo::test

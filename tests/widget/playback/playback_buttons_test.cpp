// The playback buttons: each click's effect on the button faces, the window's
// fields, Timer4 and the scripted player.
#include <functional>
#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// Brings a window into a named starting state, calls a click handler and compares what the click
// can change: the button faces, the window's fields, Timer4 and the scripted player. One test body
// serves the whole button table: bringTo() prepares the row's state, the row's member function
// pointer is called, and the remaining columns are the expectations. The expected calls need not
// be adjacent in the player's log, but they must keep their order; an empty list demands a log
// without any call, so bringTo() has to leave the log empty. Rewind and forward have a table of
// positions of their own, and the single tests cover sequences of clicks and loads that fail.
struct ButtonCase {
    const char* name;
    const char* build;
    Start start;
    void (frmSpell::*click)();
    Faces faces;
    float fullScreenOn;
    int playOn;
    bool stepping;      // Timer4 running
    int playerState;    // after the click
    bool videoLoaded;
    bool offerShown;
    std::vector<std::string> calls;  // these calls, in this order, among the logged ones; "@" stands for the lesson's video
};

// GoogleTest prints a failing case through this, by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const ButtonCase& c) { return out << c.name; }

// Has to stay above buttonCases: objects at namespace scope are initialised in the order of their
// definitions within a file, and the table copies this one.
const Faces first = firstFaces();
// Takes the faces by value, so `first` stays as it is and the changed copy goes into the row. The
// member pointer picks the face: with(first, &Faces::rotate, "exit") differs from `first` in the
// rotate face alone.
Faces with(Faces f, std::string Faces::*face, std::string value)
{
    f.*face = std::move(value);
    return f;
}
// The values are positional and must follow the order of the fields in Faces. During slow motion
// pause is not available and the slow face offers the way back to normal speed.
Faces slowMotionFaces() { return {"not available", "normal speed", "mute", "not available", "rotate", "repeat"}; }

constexpr int P = VideoComponent::Playing, S = VideoComponent::Stopped, Z = VideoComponent::Paused;

// Slow motion leaves PlayOn at 1 while the player is paused, because Timer4 does the moving; a
// second click on it plays again without changing the faces. Playing once during slow motion stops
// the stepping and restores the pause face, yet keeps the slow face. Rotate all and repeat one
// exclude each other, and exiting either one unloads the video as stop does. Pause without a video
// shows "not available" in kelvo and changes nothing in kelvo1 and kelvo2. Full screen takes two
// clicks: the first shows the offer, the second plays with FullScreenOn at 1 and PlayOn at 0.
const ButtonCase buttonCases[] = {
    {"PlayOnceFromIdle", "kelvo1", Start::idle, &frmSpell::Label2_Click, first, 0, 1, false, P, true, false,
     {"setMute(false)", "stop()", "setFile(@)", "setContainerHeightTwips(8475)", "setContainerWidthTwips(10575)",
      "setPictureMode(4)", "play()"}},
    {"PlayOnceDuringSlowMotionKeepsTheSlowFace", "kelvo1", Start::slowMotion, &frmSpell::Label2_Click,
     with(slowMotionFaces(), &Faces::pause, "pause"), 0, 1, false, P, true, false,
     {"setMute(false)", "stop()", "setFile(@)", "play()"}},
    {"PlayOnceLeavesRotateAllOn", "kelvo", Start::rotateAll, &frmSpell::Label2_Click,
     with(first, &Faces::rotate, "exit"), 0, 1, false, P, true, false, {"stop()", "setFile(@)", "play()"}},
    {"PlayOnceUnmutes", "kelvo2", Start::muted, &frmSpell::Label2_Click, first, 0, 1, false, P, true, false,
     {"setMute(false)", "stop()", "play()"}},
    {"StopResetsEveryFace", "kelvo1", Start::slowMotion, &frmSpell::stop_Click, first, 0, 0, false, S, false, false,
     {"stop()", "setMute(false)", "setFile()", "close()", "setFeature(22,false)", "setFeature(23,false)",
      "setContainerVisible(false)"}},
    {"StopEndsRotateAll", "kelvo", Start::rotateAll, &frmSpell::stop_Click, first, 0, 0, false, S, false, false,
     {"stop()", "setFile()"}},
    {"StopEndsRepeatOne", "kelvo2", Start::repeatOne, &frmSpell::stop_Click, first, 0, 0, false, S, false, false,
     {"stop()", "setFile()"}},
    {"PauseWhilePlaying", "kelvo1", Start::playing, &frmSpell::pause_Click, with(first, &Faces::pause, "continue"), 0,
     1, false, Z, true, false, {"pause()"}},
    {"PauseWhilePlayingKelvo", "kelvo", Start::playing, &frmSpell::pause_Click,
     with(first, &Faces::pause, "continue"), 0, 1, false, Z, true, false, {"pause()"}},
    {"PauseWhileIdleKelvoShowsNotAvailable", "kelvo", Start::idle, &frmSpell::pause_Click,
     with(first, &Faces::pause, "not available"), 0, 0, false, S, false, false, {}},
    {"PauseWhileIdleKelvo1ChangesNothing", "kelvo1", Start::idle, &frmSpell::pause_Click, first, 0, 0, false, S, false,
     false, {}},
    {"PauseWhileIdleKelvo2ChangesNothing", "kelvo2", Start::idle, &frmSpell::pause_Click, first, 0, 0, false, S,
     false, false, {}},
    {"PauseWithdrawsTheOffer", "kelvo1", Start::offerShown, &frmSpell::pause_Click, first, 0, 0, false, S, false,
     false, {}},
    {"Continue", "kelvo1", Start::paused, &frmSpell::Pauseoff_Click, first, 0, 1, false, P, true, false, {"play()"}},
    {"MuteWhilePlaying", "kelvo1", Start::playing, &frmSpell::Videomute_Click, with(first, &Faces::mute, "sound on"),
     0, 1, false, P, true, false, {"setMute(true)"}},
    {"MuteWhilePausedDoesNothing", "kelvo1", Start::paused, &frmSpell::Videomute_Click,
     with(first, &Faces::pause, "continue"), 0, 1, false, Z, true, false, {}},
    {"MuteWhileIdleDoesNothing", "kelvo", Start::idle, &frmSpell::Videomute_Click, first, 0, 0, false, S, false, false,
     {}},
    {"SoundOn", "kelvo1", Start::muted, &frmSpell::videomuteoff_Click, first, 0, 1, false, P, true, false,
     {"setMute(false)"}},
    {"SoundOnWhileIdleUnmutesAll The Same", "kelvo1", Start::idle, &frmSpell::videomuteoff_Click, first, 0, 0, false,
     S, false, false, {"setMute(false)"}},
    {"SlowMotionWhilePlaying", "kelvo1", Start::playing, &frmSpell::SlowMotion_Click, slowMotionFaces(), 0, 1, true, Z,
     true, false, {"setPositionUnit(1)", "pause()"}},
    {"SlowMotionWithNoVideoStartsTheLessonAndStepsIt", "kelvo2", Start::idle, &frmSpell::SlowMotion_Click,
     with(slowMotionFaces(), &Faces::pause, "pause"), 0, 1, true, Z, true, false,
     {"setPositionUnit(1)", "setMute(false)", "stop()", "setFile(@)", "play()", "setPositionUnit(1)", "pause()"}},
    {"SlowMotionAgainLeavesStepping", "kelvo1", Start::slowMotion, &frmSpell::SlowMotion_Click, slowMotionFaces(), 0,
     1, false, P, true, false, {"play()"}},
    {"NormalSpeed", "kelvo1", Start::slowMotion, &frmSpell::Slowoff_Click, first, 0, 1, false, P, true, false,
     {"play()", "play()"}},
    {"RotateAll", "kelvo1", Start::idle, &frmSpell::Arepeat_Click, with(first, &Faces::rotate, "exit"), 0, 1, false, P,
     true, false, {"stop()", "setFile(@)", "play()", "setRewindAtEnd(true)"}},
    {"RotateAllDuringSlowMotion", "kelvo", Start::slowMotion, &frmSpell::Arepeat_Click,
     {"pause", "slow", "mute", "not available", "exit", "repeat"}, 0, 1, false, P, true, false,
     {"setFile(@)", "play()", "setRewindAtEnd(true)"}},
    {"RotateAllEndsRepeatOne", "kelvo2", Start::repeatOne, &frmSpell::Arepeat_Click,
     with(first, &Faces::rotate, "exit"), 0, 1, false, P, true, false, {"setFile(@)", "play()"}},
    {"RepeatOne", "kelvo1", Start::idle, &frmSpell::Videoauto_Click, with(first, &Faces::repeatOne, "exit"), 0, 1,
     false, P, true, false, {"stop()", "setFile(@)", "play()", "setRewindAtEnd(true)"}},
    {"RepeatOneEndsRotateAll", "kelvo", Start::rotateAll, &frmSpell::Videoauto_Click,
     with(first, &Faces::repeatOne, "exit"), 0, 1, false, P, true, false, {"setFile(@)", "play()"}},
    {"ExitRotate", "kelvo1", Start::rotateAll, &frmSpell::Arepeatoff_Click, first, 0, 0, false, S, false, false,
     {"stop()", "setFile()"}},
    {"ExitRepeatOne", "kelvo1", Start::repeatOne, &frmSpell::Videoautoff_Click, first, 0, 0, false, S, false, false,
     {"stop()", "setFile()"}},
    {"FullScreenButtonOnlyShowsTheOffer", "kelvo", Start::idle, &frmSpell::FullScreenLabel_Click, first, 0, 0, false,
     S, false, true, {"setContainerWidthTwips(7820)", "setContainerHeightTwips(6490)"}},
    {"FullScreenButtonSizesKelvo2", "kelvo2", Start::playing, &frmSpell::FullScreenLabel_Click, first, 0, 1, false, P,
     true, true, {"setContainerWidthTwips(13695)", "setContainerHeightTwips(11355)"}},
    {"OfferPlaysFullScreen", "kelvo1", Start::offerShown, &frmSpell::FullScreenEsc_Click, first, 1, 0, false, P, true,
     false, {"setFile(@)", "setPictureMode(3)", "play()"}},
};

class PlaybackButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PlaybackButtons, SetFacesFieldsTimerAndPlayer)
{
    const ButtonCase& c = GetParam();
    // Six lessons with entry 3 selected, so there are lessons on both sides and a click that moved
    // the selection would load a different file.
    PlaybackWindow p(c.build, 6, 3);
    bringTo(p, c.start);
    frmSpell& w = p.w();
    // Worked out before the click, from the lesson selected at that moment, so "@" means that
    // lesson whatever the handler does to the list.
    const std::string lessonVideo = p.videoPath(PlaybackWindow::codeOfEntry(w.List1->listIndex()));

    (w.*c.click)();

    EXPECT_EQ(facesOf(w), c.faces);
    EXPECT_EQ(w.FullScreenOn, c.fullScreenOn);
    EXPECT_EQ(w.PlayOn, c.playOn);
    EXPECT_EQ(w.Timer4->isActive(), c.stepping);
    EXPECT_EQ(p.video().playerState(), c.playerState);
    EXPECT_EQ(!p.video().file().isEmpty(), c.videoLoaded);
    // The offer consists of two controls, which have to appear and disappear together.
    EXPECT_EQ(isShown(w.FullScreenEsc), c.offerShown);
    EXPECT_EQ(isShown(w.FullScreenImage), c.offerShown);
    int from = 0;
    // A copy, because the placeholder is replaced in it and the table must stay unchanged.
    for (std::string call : c.calls) {
        if (const auto at = call.find('@'); at != std::string::npos)
            call.replace(at, 1, lessonVideo);
        const int found = p.video().indexOf(call, from);
        // The search position for the next call depends on this one, so a miss ends the test.
        ASSERT_GE(found, 0) << call << " missing or out of order in the player's calls";
        // The next search starts behind the match, so a call listed twice must have been logged
        // twice: the two play() entries of NormalSpeed cannot both be met by one call.
        from = found + 1;
    }
    // The loop above checks nothing for an empty list, so the demand for silence is made
    // separately.
    if (c.calls.empty())
        EXPECT_TRUE(p.video().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PlaybackButtons, ::testing::ValuesIn(buttonCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name. "SoundOnWhileIdleUnmutesAll The Same" becomes
                             // "SoundOnWhileIdleUnmutesAllTheSame".
                             std::erase(name, ' ');
                             return name;
                         });

// Rewind and forward by 50 units, from a position to the position after.
struct StepCase {
    const char* name;
    void (frmSpell::*click)();
    double from;
    // Equal to `from` where the click must not move the video.
    double to;
};

// The rows sit on both sides of the two limits. Rewind needs a position above 50: 51 goes to 1,
// while 50 and 20 stay. Forward needs one above 0: 1 goes to 51, while 0 stays.
const StepCase stepCases[] = {
    {"RewindFar", &frmSpell::Rewind_Click, 200, 150},  {"RewindJustAbove50", &frmSpell::Rewind_Click, 51, 1},
    {"RewindAt50", &frmSpell::Rewind_Click, 50, 50},   {"RewindBelow50", &frmSpell::Rewind_Click, 20, 20},
    {"ForwardAt0", &frmSpell::Forward_Click, 0, 0},    {"ForwardFrom1", &frmSpell::Forward_Click, 1, 51},
    {"ForwardFar", &frmSpell::Forward_Click, 240, 290},
};

class RewindForward : public ::testing::TestWithParam<StepCase> {};

TEST_P(RewindForward, MoveFiftyUnitsOrNothing)
{
    const StepCase& c = GetParam();
    PlaybackWindow p("kelvo1", 3, 1);
    p.w().Label2_Click();
    // Shows the full screen offer, so its withdrawal can be checked below; rewind and forward take
    // it away even when they do not move the video.
    p.w().FullScreenLabel_Click();
    // Far beyond the highest target, 290, so the length plays no part in these cases.
    p.video().setLengthValue(1000);
    p.video().setPositionValue(c.from);
    p.video().clearCalls();

    (p.w().*c.click)();

    EXPECT_EQ(p.video().position(), c.to);
    EXPECT_EQ(p.video().positionUnit(), 1);
    // The call must be there exactly when the position changes, so a refused step may not set the
    // old position again. QString::number(150.0) gives "150", the form used in the log.
    EXPECT_EQ(p.video().called("setPosition(" + QString::number(c.to).toStdString() + ")"), c.from != c.to);
    EXPECT_FALSE(isShown(p.w().FullScreenEsc));
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
}

INSTANTIATE_TEST_SUITE_P(Table, RewindForward, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackShared, ForwardDoesNotConsultTheLength)
{
    PlaybackWindow p("kelvo", 3, 1);
    p.w().Label2_Click();
    p.video().setLengthValue(250);
    // 240 + 50 = 290 lies 40 units past the length of 250 set above.
    p.video().setPositionValue(240);
    p.video().clearCalls();
    p.w().Forward_Click();
    // What a position past the end shows is the player's business; the step is asked for all the same.
    EXPECT_EQ(p.video().calls(), (std::vector<std::string>{"setPositionUnit(1)", "setPosition(290)"}));
}

TEST(PlaybackShared, PlayOnceShowsTheLessonAndClosesTheNotesAndThePrompt)
{
    PlaybackWindow p("kelvo1", 4, 2);
    frmSpell& w = p.w();
    w.Helptext_Click();  // notes open
    // The prompt is put up by hand beside the open notes, so one click has to close both.
    showControl(w.Wordel, true);
    showControl(w.Wordelyes, true);
    w.Label2_Click();
    // During play Image3 takes the place of Image1, while Image2 stays visible.
    EXPECT_TRUE(isShown(w.Image3));
    EXPECT_FALSE(isShown(w.Image1));
    EXPECT_TRUE(isShown(w.Image2));
    EXPECT_FALSE(isShown(w.Text3));
    // The notes button is back once the editor has closed.
    EXPECT_TRUE(isShown(w.Helptext));
    EXPECT_FALSE(isShown(w.Wordel));
    EXPECT_FALSE(isShown(w.Wordelyes));
    EXPECT_EQ(w.Label1->text(), " C-3 ");
    // Entry 2 is slot 3; its 16 characters are filled with spaces to 80.
    EXPECT_EQ(w.Label3->text(), "Lesson in slot 3" + QString(64, ' '));
}

TEST(PlaybackShared, PlayOnceOfAVideoThatCannotLoadStillShowsTheLesson)
{
    PlaybackWindow p("kelvo", 4, 1);
    p.video().setLoadFailure(true);
    p.w().Label2_Click();
    // PlayOn records that playing was asked for, and stays at 1 although nothing was loaded.
    EXPECT_EQ(p.w().PlayOn, 1);
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_FALSE(p.video().called("play()"));
    EXPECT_EQ(p.w().Label3->text(), "Lesson in slot 2" + QString(64, ' '));
    EXPECT_TRUE(isShown(p.w().Image2));
}

TEST(PlaybackShared, StopShowsThePicturesAndHidesTheSplash)
{
    PlaybackWindow p("kelvo2", 3, 0);
    // Playing first shows Image3 and hides Image1, so the checks after stop see a real change
    // back.
    p.w().Label2_Click();
    p.w().stop_Click();
    EXPECT_TRUE(isShown(p.w().Image1));
    EXPECT_TRUE(isShown(p.w().Image2));
    EXPECT_FALSE(isShown(p.w().Image3));
    EXPECT_FALSE(p.video().containerVisible());
}

TEST(PlaybackShared, SlowMotionOfAVideoThatCannotLoadDoesNotStep)
{
    PlaybackWindow p("kelvo1", 3, 0);
    p.video().setLoadFailure(true);
    p.w().SlowMotion_Click();
    EXPECT_FALSE(p.w().Timer4->isActive());
    // The face changes although no stepping begins, so the user still has the normal speed button
    // as the way out.
    EXPECT_EQ(facesOf(p.w()).slow, "normal speed");
    // Normal speed gives everything back.
    p.w().Slowoff_Click();
    EXPECT_EQ(facesOf(p.w()), firstFaces());
    EXPECT_FALSE(p.w().Timer4->isActive());
}

TEST(PlaybackShared, ThePauseNotAvailableFaceStaysUntilPlayOnce)
{
    // Among the three builds, kelvo is the one where pause without a video shows this face.
    PlaybackWindow p("kelvo", 3, 0);
    p.w().pause_Click();
    p.w().videomuteoff_Click();
    // Neither turning the sound on nor rewinding restores the pause face; playing once does.
    p.w().Rewind_Click();
    EXPECT_EQ(facesOf(p.w()).pause, "not available");
    p.w().Label2_Click();
    EXPECT_EQ(facesOf(p.w()).pause, "pause");
}

// The other tests in this file call the handlers directly. Here real clicks on the controls must
// arrive at them, and each step relies on the faces the one before has left: Pauseoff can be
// clicked because pause has just been clicked.
TEST(PlaybackShared, ClicksOnTheRowReachTheHandlers)
{
    PlaybackWindow p("kelvo1", 3, 0);
    p.harness().click(p.w().Label2);
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    p.harness().click(p.w().pause);
    EXPECT_EQ(facesOf(p.w()).pause, "continue");
    p.harness().click(p.w().Pauseoff);
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    p.harness().click(p.w().SlowMotion);
    EXPECT_TRUE(p.w().Timer4->isActive());
    // The not-available pause face takes no click.
    p.video().clearCalls();
    // Slow motion has put this face in the place of the pause button, so the click lands on a
    // visible control that has to ignore it.
    p.harness().click(p.w().PauseNot);
    EXPECT_TRUE(p.video().calls().empty());
    p.harness().click(p.w().Slowoff);
    EXPECT_FALSE(p.w().Timer4->isActive());
    p.harness().click(p.w().Arepeat);
    EXPECT_TRUE(p.w().rotateAllOn());
    p.harness().click(p.w().FullScreenLabel);
    EXPECT_TRUE(isShown(p.w().FullScreenEsc));
    // Rotate all and the full screen offer are both on at this point, and the faces have to come
    // back to their first state in one click.
    p.harness().click(p.w().stop);
    EXPECT_EQ(facesOf(p.w()), firstFaces());
}

}  // namespace
}  // namespace kelvo::test

// Playing on the real engine: the end-of-playback event once per video played
// to its end and never for a stop, an unload or another load; the state-change
// event on every change of the player state; rewind at end; stepping by one
// unit and jumps of 50 units; mute.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"

namespace kelvo {
namespace {

using test::EventLog;
using test::settledFrame;
using test::waitUntil;

// The tests drive one player through play, pause, stop, seeks and loads, and compare its own
// readings with the logged events and the frame read back from the picture. Two position units
// make one frame, so the short video has 25 frames and length 50, the long one 100 frames and
// length 200. State readings change inside the call while events come later through the event
// loop, so a test waits for a condition before it checks the log, and waits a fixed time to show
// that nothing more arrives.
QString shortVideo() { return QString::fromStdString(test::lessonVideo(1.0)); }
QString longVideo() { return QString::fromStdString(test::lessonVideo(4.0)); }

// Each test gets a new player, already sized so that frame numbers can be read from its picture.
class Playback : public ::testing::Test {
protected:
    Playback() : video(nullptr, {QStringLiteral("null")}) { test::showFrameSized(video); }
    // Lets queued events arrive without waiting for anything in particular.
    void settle(int ms = 150)
    {
        // The condition never holds, so the wait always lasts the whole time while events are
        // delivered.
        waitUntil([] { return false; }, ms);
    }
    MpvVideo video;
};

TEST_F(Playback, EndOncePerFinishedVideoAndRewindAtEndPlaysItAgain)
{
    // Attached before the load, so events caused by loading would be logged too.
    EventLog log(video);
    ASSERT_TRUE(video.setFile(shortVideo()));
    video.setRewindAtEnd(true);
    video.play();
    ASSERT_TRUE(waitUntil([&] { return log.count("end") == 1; }, 4000));
    settle();
    // The numbers are player states: 0 stopped, 1 paused, 2 playing. The end event comes before
    // the change to stopped, so a handler for it runs ahead of that change's event.
    EXPECT_EQ(log.events, (std::vector<std::string>{"0->2", "end", "2->0"}));
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
    EXPECT_EQ(test::frameShownBy(video.container()), 24) << "the last frame stays";

    video.play();  // after the end: from the beginning
    ASSERT_TRUE(waitUntil([&] { return video.playerState() == VideoComponent::Playing; }));
    // The position was 50 at the end; below 20 means playing restarted and did not resume there.
    EXPECT_LT(video.position(), 20);
    ASSERT_TRUE(waitUntil([&] { return log.count("end") == 2; }, 4000));
    settle(400);
    EXPECT_EQ(log.events, (std::vector<std::string>{"0->2", "end", "2->0", "0->2", "end", "2->0"}));
}

TEST_F(Playback, PlayAfterTheEndWithoutRewindStaysAtTheEnd)
{
    EventLog log(video);
    ASSERT_TRUE(video.setFile(shortVideo()));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return log.count("end") == 1; }, 4000));
    video.play();
    // Long enough for a wrongly restarted video to show itself as playing or to move off the end.
    settle(400);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
    EXPECT_EQ(log.count("end"), 1);
}

// What ends a playing video without it reaching its end.
enum class Interruption { Stop, Unload, LoadAnother, LoadSameAgain };

// Serves both the failure messages and the generated test names, so the results must be distinct
// and valid in a test name.
const char* name(Interruption interruption)
{
    switch (interruption) {
    case Interruption::Stop: return "Stop";
    case Interruption::Unload: return "Unload";
    case Interruption::LoadAnother: return "LoadAnother";
    case Interruption::LoadSameAgain: return "LoadSameAgain";
    }
    return "";
}

void PrintTo(Interruption interruption, std::ostream* out)
{
    *out << name(interruption);
}

// The parameter comes from the interface alone because Playback already derives from the test base
// class; TestWithParam would bring in that base a second time.
class NoEndEvent : public Playback, public ::testing::WithParamInterface<Interruption> {};

TEST_P(NoEndEvent, WhenPlaybackIsCutShort)
{
    EventLog log(video);
    ASSERT_TRUE(video.setFile(shortVideo()));
    video.play();
    // Makes sure playing is really under way before it is cut short.
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    switch (GetParam()) {
    case Interruption::Stop:
        video.stop();
        break;
    case Interruption::Unload:
        video.setFile(QString());
        video.close();
        break;
    case Interruption::LoadAnother:
        ASSERT_TRUE(video.setFile(longVideo()));
        break;
    case Interruption::LoadSameAgain:
        ASSERT_TRUE(video.setFile(shortVideo()));
        break;
    }
    // At position 10 of 50, 40 units are left: 20 frames, or 0.8 seconds at 25 frames a second.
    settle(1500);  // longer than what was left of the short video
    EXPECT_EQ(log.count("end"), 0);
    EXPECT_EQ(log.events.back(), "2->0");
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, NoEndEvent,
                         ::testing::Values(Interruption::Stop, Interruption::Unload, Interruption::LoadAnother,
                                           Interruption::LoadSameAgain),
                         [](const auto& info) { return name(info.param); });

TEST_F(Playback, StateChangesOnPlayPauseStopAndComeFromTheEventLoop)
{
    EventLog log(video);
    ASSERT_TRUE(video.setFile(longVideo()));
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    // The state already reads as playing here, but its event is only delivered once the event loop
    // runs.
    EXPECT_TRUE(log.events.empty()) << "no event inside the call";
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 1; }));
    video.pause();
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 2; }));
    EXPECT_TRUE(video.enginePaused());
    const double held = video.position();
    // At 25 frames a second, 200 ms of playing would move the position by about 10 units, so a
    // pause that did not hold would be seen.
    settle(200);
    EXPECT_EQ(video.position(), held) << "pause holds the picture";
    video.play();  // resumes where it was
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 3; }));
    EXPECT_GE(video.position(), held);
    // The upper bound leaves room for playing on during the wait but rules out a jump ahead.
    EXPECT_LT(video.position(), held + 20);
    video.stop();
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 4; }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"0->2", "2->1", "1->2", "2->0"}));
    EXPECT_EQ(settledFrame(video, 0), 0) << "stop goes back to the beginning";
}

TEST_F(Playback, SlowMotionStepsShowEachFrameForTwoSteps)
{
    ASSERT_TRUE(video.setFile(longVideo()));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    video.setPositionUnit(1);
    video.pause();
    const double start = 40;
    video.setPosition(start);
    ASSERT_EQ(settledFrame(video, 20), 20);

    std::vector<int> shown;
    for (int step = 1; step <= 20; ++step) {
        video.setPosition(video.position() + 1);  // what the stepping timer does
        // The sum is cast before the division, so the halves are dropped: position 41 gives frame
        // 20, position 42 gives 21.
        const int expected = int(start + step) / 2;
        // A frame that cannot be read is recorded as -1, which matches no expected entry.
        shown.push_back(settledFrame(video, expected).value_or(-1));
        EXPECT_EQ(video.position(), start + step);
    }
    // Frame 20 appears once because its first half, position 40, was shown before the loop; frame
    // 30 appears once because the loop ends at position 60.
    const std::vector<int> expected{20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(video.playerState(), VideoComponent::Paused);
}

TEST_F(Playback, SteppingPastTheEndReachesTheLengthWithoutAnEndEvent)
{
    EventLog log(video);
    ASSERT_TRUE(video.setFile(shortVideo()));  // 25 frames: length 50
    ASSERT_EQ(video.length(), 50);
    video.play();
    video.pause();
    video.setPosition(47);
    ASSERT_EQ(settledFrame(video, 23), 23);
    // The stepping timer stops once position + 1 exceeds the length.
    int steps = 0;
    // From 47 the steps reach 48, 49 and 50, and then 51 exceeds the length. The limit of 10 ends
    // the loop if the position fails to advance.
    while (video.position() + 1 <= video.length() && steps < 10) {
        video.setPosition(video.position() + 1);
        ++steps;
        // Positions 48 and 49 are the two halves of frame 24, and 50 is the end, where the last
        // frame stays.
        settledFrame(video, 24);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(video.position(), 50);
    EXPECT_EQ(test::frameShownBy(video.container()), 24);
    settle(300);
    EXPECT_EQ(log.count("end"), 0) << "the stepping timer, not the end event, decides at the end";
}

TEST_F(Playback, RewindAndForwardByFiftyUnits)
{
    ASSERT_TRUE(video.setFile(longVideo()));
    video.play();
    video.pause();
    video.setPosition(100);
    ASSERT_EQ(settledFrame(video, 50), 50);
    video.setPosition(video.position() + 50);
    EXPECT_EQ(settledFrame(video, 75), 75);
    video.setPosition(video.position() - 50);
    // Follows the first jump without waiting for its seek: 150 becomes 100 and then 50, which is
    // frame 25. The position must therefore read back the new value at once.
    video.setPosition(video.position() - 50);
    EXPECT_EQ(settledFrame(video, 25), 25);

    // While playing, the jump shows at once and playing goes on from there.
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 60; }));
    const double before = video.position();
    video.setPosition(before + 50);
    ASSERT_TRUE(waitUntil([&] { return video.seekSettled(); }));
    const auto frame = test::frameShownBy(video.container());
    ASSERT_TRUE(frame.has_value());
    // Twice the frame number is the position where that frame starts. The bounds allow one frame
    // early, and six frames late for playing on while the seek settles.
    EXPECT_GE(*frame * 2, before + 50 - 2);
    EXPECT_LE(*frame * 2, before + 50 + 12);
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
}

TEST_F(Playback, ForwardPastTheEndWhilePlayingEndsTheVideo)
{
    EventLog log(video);
    ASSERT_TRUE(video.setFile(longVideo()));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 4; }));
    video.setPosition(video.length() + 50);
    // More than three seconds of video were left, so an end within 1.5 seconds can only come from
    // the jump.
    ASSERT_TRUE(waitUntil([&] { return log.count("end") == 1; }, 1500));
    settle();
    EXPECT_EQ(log.count("end"), 1);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

TEST_F(Playback, MuteOnAndOffWhilePlaying)
{
    ASSERT_TRUE(video.setFile(longVideo()));
    video.play();
    EXPECT_FALSE(video.engineMute());
    video.setMute(true);
    EXPECT_TRUE(video.engineMute());
    EXPECT_TRUE(video.mute());
    // The position must keep advancing with the sound off.
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 6; }));
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    video.setMute(false);
    EXPECT_FALSE(video.engineMute());
    EXPECT_FALSE(video.mute());
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

TEST(NoSoundDevice, TheEnginesOwnAudioChoicePlaysAsWell)
{
    // The variable stays unset for tests that run later in the same process.
    qunsetenv("KELVO_AUDIO_OUTPUT");
    MpvVideo video;  // the engine picks its audio output; with no device it falls back to none
    test::showFrameSized(video);
    int ends = 0;
    QObject::connect(&video, &VideoComponent::endOfPlayback, [&](int) { ++ends; });
    ASSERT_TRUE(video.setFile(shortVideo()));
    video.play();
    EXPECT_TRUE(waitUntil([&] { return ends == 1; }, 4000));
}

}  // namespace
}  // namespace kelvo

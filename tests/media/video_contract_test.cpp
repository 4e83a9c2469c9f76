// One contract for both video components: the same cases run over the real
// engine (MpvVideo on a generated one-second lesson) and over the stand-in
// the widget tests use (ScriptedVideo, running by itself as the engine does),
// so that the stand-in cannot drift from the engine.
#include <QElapsedTimer>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"
#include "support/scripted_video.h"

namespace kelvo {
namespace {

using test::EventLog;
using test::waitUntil;

// How each implementation is made, and how long a position takes to settle.
template <class Video>
struct Implementation;

// The engine finds out for itself how long the lesson is and which file is no video, so the path
// handed to make() is not used here.
template <>
struct Implementation<MpvVideo> {
    static constexpr const char* name = "MpvVideo";
    static std::unique_ptr<MpvVideo> make(const QString&)
    {
        auto video = std::make_unique<MpvVideo>(nullptr, MpvVideoOptions{QStringLiteral("null")});
        test::showFrameSized(*video);
        return video;
    }
    // The engine reads a new position back at once but reaches it later; this waits until the seek
    // is done.
    static void settle(MpvVideo& video) { ASSERT_TRUE(waitUntil([&] { return video.seekSettled(); })); }
};

template <>
struct Implementation<ScriptedVideo> {
    static constexpr const char* name = "ScriptedVideo";
    static std::unique_ptr<ScriptedVideo> make(const QString& unloadable)
    {
        auto video = std::make_unique<ScriptedVideo>();
        video->setLengthValue(50);  // what the engine finds in the one-second lesson
        video->addUnloadableFile(unloadable);
        video->runByItself();
        return video;
    }
    static void settle(ScriptedVideo&) {}
};

// GoogleTest asks this for each type, so a result reads VideoContract/MpvVideo instead of carrying
// a bare index.
struct ImplementationNames {
    template <class Video>
    static std::string GetName(int) { return Implementation<Video>::name; }
};

// Gives each case a fresh component with the event log already attached, so the log holds
// everything from the first call on. Log entries are state changes written as old->new, with 0
// stopped, 1 paused and 2 playing, and "end" for the end of playback. The base class depends on
// the template parameter, which is why the cases reach the members through this->.
template <class Video>
class VideoContract : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the directory before the path inside
    // it, that path before the component told about it, the component before the log that listens
    // to it. Moving a declaration changes this order.
    VideoContract()
        : lesson(QString::fromStdString(test::lessonVideo(1.0))),  // 25 frames: length 50
          notAVideo(dir.filePath(QStringLiteral("A-9.mpg"))),
          video(Implementation<Video>::make(notAVideo)),
          log(*video)
    {
        // Plain text under a video's name: the file exists, so loading it fails because of its
        // content and not because it is missing.
        std::ofstream(notAVideo.toStdString()) << "These are my notes for the lesson.\r\n";
    }

    // Every position the component reported, in order, from the moment asked.
    std::vector<double>& positionReports()
    {
        // Connects on the first call only, since a second connection would enter every report
        // twice. Later calls just empty the list. The reference returned stays live, so reports
        // keep arriving in it while a case runs.
        if (!reporting) {
            reporting = true;
            QObject::connect(video.get(), &VideoComponent::positionChanged,
                             [this](double units) { reports.push_back(units); });
        }
        reports.clear();
        return reports;
    }

    // Lets queued events arrive without waiting for anything in particular.
    static void pass(int ms) { waitUntil([] { return false; }, ms); }
    // Waits for exactly this many ends since the component was made, earlier plays included; a
    // count that has already gone past it never matches and ends in a timeout.
    bool waitForEnds(int ends) { return waitUntil([&] { return log.count("end") == ends; }, 4000); }
    void settle() { Implementation<Video>::settle(*video); }

    // Declared first and so destroyed last, after the component that was given a path inside it.
    QTemporaryDir dir;
    const QString lesson;
    const QString notAVideo;
    std::unique_ptr<Video> video;
    EventLog log;
    bool reporting = false;
    std::vector<double> reports;
};

using Implementations = ::testing::Types<ScriptedVideo, MpvVideo>;
// Every case below is run once for each of the two types, with the same expectations.
TYPED_TEST_SUITE(VideoContract, Implementations, ImplementationNames);

TYPED_TEST(VideoContract, TheEndComesBeforeTheStateChange)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    ASSERT_EQ(video.length(), 50);
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    // The state already reads Playing when play() returns, but its signal comes later through the
    // event loop, so callers are not re-entered from inside their own call.
    EXPECT_TRUE(this->log.events.empty()) << "no event inside the call";
    ASSERT_TRUE(this->waitForEnds(1));
    // Leaves time for a surplus event to arrive before the whole log is compared.
    this->pass(300);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "end", "2->0"}));
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
}

// Without setRewindAtEnd(true) a second play() at position 50 has nothing left to show: no new
// start, no second end, and the state stays Stopped.
TYPED_TEST(VideoContract, PlayAtTheEndWithoutRewindStaysAtTheEnd)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.play();
    this->pass(400);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
    EXPECT_EQ(this->log.count("end"), 1);
    EXPECT_EQ(this->log.events.back(), "2->0");
}

TYPED_TEST(VideoContract, PlayAtTheEndWithRewindStartsAgain)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.setRewindAtEnd(true);
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    // Under 20 means that it began again from the front; going on from the end would read 50.
    EXPECT_LT(video.position(), 20);
    ASSERT_TRUE(this->waitForEnds(2));
    this->pass(300);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "end", "2->0", "0->2", "end", "2->0"}));
}

TYPED_TEST(VideoContract, StopReturnsToPositionZero)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    // Position 10 is frame 5, so the stop has some way to go back.
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    video.stop();
    EXPECT_EQ(video.position(), 0) << "at once";
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    this->settle();
    this->pass(200);
    EXPECT_EQ(video.position(), 0);
    // A play cut off by stop() logs the state change but no "end". That is also why the wait for
    // one end further down means the second play.
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "2->0"}));

    // From the end as well.
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.stop();
    this->settle();
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

TYPED_TEST(VideoContract, PositionsStayBetweenZeroAndTheLength)
{
    struct Case {
        double set, reads;
    };
    // Values outside 0 to 50 are held at the nearer limit: -7 reads 0 and 60 reads 50. The length
    // itself is a valid position, though the last frame starts at 48. The final 2 follows 1000 to
    // show that a held value does not stick.
    const Case cases[] = {{-7, 0}, {0, 0}, {25, 25}, {49, 49}, {50, 50}, {60, 50}, {1000, 50}, {2, 2}};
    auto& video = *this->video;
    video.setPosition(30);
    EXPECT_EQ(video.position(), 0) << "nothing loaded";
    EXPECT_EQ(video.length(), 0);

    ASSERT_TRUE(video.setFile(this->lesson));
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        video.setPosition(c.set);
        // Read twice: straight after the call, when the engine may still be seeking, and again
        // once it has settled. Both must give the same value.
        EXPECT_EQ(video.position(), c.reads) << "at once";
        this->settle();
        EXPECT_EQ(video.position(), c.reads);
        EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    }
    this->pass(200);
    EXPECT_TRUE(this->log.events.empty()) << "positions set while stopped raise nothing";
}

// ---- the position signal ----

TYPED_TEST(VideoContract, APositionSetIsReportedOnceWhereItLands)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    this->pass(200);
    // Collected only after the pause above, so anything the load itself reports stays out of the
    // list.
    auto& reports = this->positionReports();
    // Far on (a seek), inside the same frame, back, and a few frames on (steps).
    std::vector<double> expected;
    // 30 and 31 are the two units of frame 15, so that step changes the position without changing
    // the picture and must still be reported.
    for (const double units : {30.0, 31.0, 8.0, 20.0}) {
        SCOPED_TRACE("set " + std::to_string(units));
        video.setPosition(units);
        EXPECT_EQ(reports, expected) << "nothing inside the call";
        expected.push_back(units);
        ASSERT_TRUE(waitUntil([&] { return reports.size() == expected.size(); }));
        this->settle();
        // The expected count has been reached; this extra time is for catching a second report of
        // the same position.
        this->pass(250);
        EXPECT_EQ(reports, expected);
        EXPECT_EQ(video.position(), units);
    }
    video.setPosition(20);
    this->pass(250);
    EXPECT_EQ(reports, expected) << "the same position again is no news";
}

TYPED_TEST(VideoContract, PlayReportsRisingPositionsAFrameAtATime)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    this->pass(200);
    auto& reports = this->positionReports();
    video.play();
    EXPECT_TRUE(reports.empty()) << "nothing inside the call";
    // At 25 frames a second each frame is reported once: never more reports
    // than frames could be shown since play (plus the first), however late
    // a busy machine starts the picture.
    QElapsedTimer sincePlay;
    sincePlay.start();
    ASSERT_TRUE(waitUntil([&] { return reports.size() >= 10; }));
    // For ten reports this asks for at least 320 ms since play: 0.32 s times 25 is 8, plus 2. More
    // than one report a frame would break the limit.
    EXPECT_LE(double(reports.size()), double(sincePlay.elapsed()) * 25.0 / 1000.0 + 2.0);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(int(reports[i]) % 2, 0) << "a frame's first unit: " << reports[i];
        if (i > 0)
            EXPECT_GT(reports[i], reports[i - 1]) << "report " << i;
    }
    // Position 0 is where the component already stood, so the first report belongs to a later
    // frame.
    EXPECT_GT(reports.front(), 0);
    EXPECT_LE(reports.back(), video.length());
}

TYPED_TEST(VideoContract, PauseReportsNothingOnceItHolds)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    auto& reports = this->positionReports();
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    video.pause();
    // The second event is the change to paused, so from here on the pause has been announced.
    ASSERT_TRUE(waitUntil([&] { return this->log.events.size() == 2; }));
    this->pass(200);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), video.position()) << "the last report names the picture held";
    // A copy, because reports itself goes on growing and would always equal itself.
    const std::vector<double> held = reports;
    this->pass(500);
    EXPECT_EQ(reports, held) << "a held picture reports nothing";
    EXPECT_EQ(reports.back(), video.position());

    // Stop: back at 0, once.
    video.stop();
    this->settle();
    this->pass(250);
    // However far play had come, the stop adds a single report, the one for position 0.
    EXPECT_EQ(reports.size(), held.size() + 1);
    EXPECT_EQ(reports.back(), 0);
}

TYPED_TEST(VideoContract, AFrameStepReportsTheFrameItShows)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.setPosition(21);
    this->settle();
    this->pass(250);
    auto& reports = this->positionReports();
    std::vector<double> expected;
    // 21 is the second unit of frame 10. A step forward lands on 22, the first unit of frame 11,
    // and not on 23; from there each step moves two units.
    const std::pair<int, double> steps[] = {{1, 22}, {1, 24}, {-1, 22}, {-1, 20}};
    for (const auto& [direction, lands] : steps) {
        SCOPED_TRACE("step " + std::to_string(direction) + " to " + std::to_string(lands));
        video.stepFrame(direction);
        expected.push_back(lands);
        ASSERT_TRUE(waitUntil([&] { return reports.size() == expected.size(); }));
        this->settle();
        this->pass(150);
        EXPECT_EQ(reports, expected);
    }
}

TYPED_TEST(VideoContract, AFailedLoadLeavesNoFile)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    // Lets "0->2" reach the log first, so the failing load interrupts a play that has been
    // announced.
    ASSERT_TRUE(waitUntil([&] { return this->log.events.size() == 1; }));

    // The lesson loaded before is not kept: after the failure the component is as empty as before
    // its first load, with no file, no length and position 0.
    EXPECT_FALSE(video.setFile(this->notAVideo));
    EXPECT_EQ(video.file(), "");
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(video.length(), 0);
    video.play();  // nothing loaded: nothing plays
    this->pass(300);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "2->0"})) << "the play was cut short: no end";

    ASSERT_TRUE(video.setFile(this->lesson)) << "the next file loads as ever";
    EXPECT_EQ(video.file(), this->lesson);
}

TYPED_TEST(VideoContract, MuteAndPictureModeRoundTrip)
{
    auto& video = *this->video;
    EXPECT_FALSE(video.mute());
    EXPECT_EQ(video.pictureMode(), VideoComponent::FittedMode);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "nothing loaded");
        if (loaded)
            ASSERT_TRUE(video.setFile(this->lesson));
        // The round finishes on true, which leaves the component muted for the check after the
        // last load.
        for (const bool on : {true, false, true}) {
            video.setMute(on);
            EXPECT_EQ(video.mute(), on);
        }
        for (const int mode : {VideoComponent::FullScreenMode, VideoComponent::FittedMode}) {
            video.setPictureMode(mode);
            EXPECT_EQ(video.pictureMode(), mode);
        }
    }
    ASSERT_TRUE(video.setFile(this->lesson));
    EXPECT_TRUE(video.mute()) << "mute holds across loads";
}

// ---- practice tools ----

TYPED_TEST(VideoContract, MirrorAndPracticeSpeedAreKeptAcrossLoads)
{
    auto& video = *this->video;
    EXPECT_FALSE(video.mirrored());
    EXPECT_EQ(video.practiceSpeed(), 1.0);
    struct Case {
        double set, reads;
    };
    // Speeds outside the allowed range are held at its limits, as 0.1 and 9 show. The list ends on
    // 0.75, the value looked for again after the loads below.
    const Case speeds[] = {{0.5, 0.5}, {1.25, 1.25}, {0.1, VideoComponent::minPracticeSpeed},
                           {9, VideoComponent::maxPracticeSpeed}, {0.75, 0.75}};
    for (const Case& c : speeds) {
        video.setPracticeSpeed(c.set);
        EXPECT_EQ(video.practiceSpeed(), c.reads) << "set " << c.set;
    }
    video.setMirrored(true);
    ASSERT_TRUE(video.setFile(this->lesson));
    EXPECT_TRUE(video.mirrored());
    EXPECT_EQ(video.practiceSpeed(), 0.75);
    // An empty name unloads the file and counts as success, unlike a file that cannot be read. The
    // mirror setting survives this too.
    ASSERT_TRUE(video.setFile(QString()));
    EXPECT_TRUE(video.mirrored());
    video.setMirrored(false);
    EXPECT_FALSE(video.mirrored());
}

TYPED_TEST(VideoContract, ALoopKeepsPositionsInsideItsSection)
{
    auto& video = *this->video;
    video.setLoop(10, 31);
    EXPECT_FALSE(video.hasLoop()) << "nothing loaded";

    ASSERT_TRUE(video.setFile(this->lesson));
    video.setPosition(40);
    this->settle();
    // The ends are given in reverse and come back in order, 10 and 31. The position was 40,
    // outside the section, so it moves to 10.
    video.setLoop(31, 10);
    ASSERT_TRUE(video.hasLoop());
    EXPECT_EQ(video.loopStart(), 10);
    EXPECT_EQ(video.loopEnd(), 31);
    EXPECT_EQ(video.position(), 10) << "a position outside the section moves to its start";
    struct Case {
        double set, reads;
    };
    // Units 10 to 31 are frames 5 to 15: past frame 15 wraps to the start,
    // before the start waits at it.
    const Case cases[] = {{20, 20}, {31, 31}, {30, 30}, {32, 10}, {60, 10}, {11, 11}, {9, 10}, {-3, 10}};
    for (const Case& c : cases) {
        video.setPosition(c.set);
        EXPECT_EQ(video.position(), c.reads) << "set " << c.set;
        this->settle();
    }
    video.clearLoop();
    EXPECT_FALSE(video.hasLoop());
    video.setPosition(40);
    this->settle();
    EXPECT_EQ(video.position(), 40) << "free again";

    // Set again only so that the load has a loop to clear; the same file is loaded, so even a
    // reload drops it.
    video.setLoop(10, 31);
    ASSERT_TRUE(video.setFile(this->lesson));
    EXPECT_FALSE(video.hasLoop()) << "a load clears the loop";
}

TYPED_TEST(VideoContract, ALoopPlaysRoundWithoutEndUntilCleared)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.setLoop(20, 41);  // frames 10 to 20: 0.44 s a turn
    video.play();
    int turns = 0;
    double last = video.position();
    bool inside = true;
    // The condition never holds, so the wait runs its full 1.5 seconds and serves as a sampling
    // loop. At 0.44 s a turn that is room for about three turns, of which two are required.
    waitUntil(
        [&] {
            const double now = video.position();
            inside = inside && now >= 20 && now <= 41;
            // Positions only rise within a turn, so a reading lower than the one before marks a
            // jump back to the start.
            turns += now < last ? 1 : 0;
            last = now;
            return false;
        },
        1500);
    EXPECT_TRUE(inside);
    EXPECT_GE(turns, 2);
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2"})) << "no end while the loop is set";

    // A loop over the last frames, the file's end included, goes round as well.
    video.setLoop(40, 50);
    // Units 40 to 50 are frames 20 to 24, about 0.2 s a turn. Within 0.8 s play meets the file's
    // end several times and must go back each time without reporting it.
    this->pass(800);
    EXPECT_EQ(this->log.count("end"), 0);
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);

    video.clearLoop();
    ASSERT_TRUE(this->waitForEnds(1)) << "cleared, it plays on to the end";
    this->pass(200);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "end", "2->0"}));
}

TYPED_TEST(VideoContract, StepFramePausesAndMovesExactlyOneFrame)
{
    auto& video = *this->video;
    video.stepFrame(1);
    EXPECT_EQ(video.position(), 0) << "nothing loaded";
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    // A step taken during play pauses first; the position is then read after settling, as play had
    // been moving it.
    video.stepFrame(1);
    EXPECT_EQ(video.playerState(), VideoComponent::Paused);
    this->settle();
    const double from = video.position();
    EXPECT_EQ(int(from) % 2, 0) << "a step lands on a frame's first unit";

    struct Case {
        double at;
        int direction;
        double reads;
    };
    // A step counts from the frame the position lies in: 21 is in frame 10, so one on gives 22.
    // Steps stop at the first frame, 0, and at the last, 48. Position 50 counts as that last
    // frame, so one back from it is 46.
    const Case cases[] = {
        {21, 1, 22}, {22, -1, 20}, {1, -1, 0}, {0, -1, 0}, {46, 1, 48}, {48, 1, 48}, {50, -1, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.at) + " step " + std::to_string(c.direction));
        video.setPosition(c.at);
        this->settle();
        video.stepFrame(c.direction);
        EXPECT_EQ(video.position(), c.reads) << "at once";
        this->settle();
        EXPECT_EQ(video.position(), c.reads);
    }
    // Inside a loop a step past its last frame wraps to its start, one before
    // its start stays there.
    video.setLoop(10, 31);
    video.setPosition(30);
    this->settle();
    // Unit 30 is frame 15, the last one in the loop. One frame on would be 32, past the loop's end
    // at 31, so it wraps to 10.
    video.stepFrame(1);
    EXPECT_EQ(video.position(), 10);
    this->settle();
    video.stepFrame(-1);
    EXPECT_EQ(video.position(), 10);
    this->settle();
    this->pass(100);
    // The first step made the one change from playing to paused. All the later steps and positions
    // happen while paused and add no event.
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "2->1"}));
}

TYPED_TEST(VideoContract, PracticeSpeedSetsThePaceOfPlay)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    for (const double speed : {0.5, 1.0}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        video.setPracticeSpeed(speed);
        // Each round starts from the front so that it fits the one-second lesson: at full speed 15
        // frames from about frame 2 end near frame 17 of 25.
        video.setPosition(0);
        this->settle();
        video.play();
        // The count begins once the picture is moving, so the time play takes to start is not
        // measured.
        ASSERT_TRUE(waitUntil([&] { return video.position() >= 4; }));
        const double start = video.position();
        this->pass(600);
        // Two units make a frame. At half speed 5 to 10 frames pass, at full speed 12.5 to 17.5;
        // the ranges do not overlap, so a speed that was ignored shows up.
        const double frames = (video.position() - start) / 2;
        // 0.6 s at 25 frames a second times the speed, give or take 2 frames.
        EXPECT_NEAR(frames, 15 * speed, 2.5);
        video.pause();
    }
}

}  // namespace
}  // namespace kelvo

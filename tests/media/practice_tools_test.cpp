// The practice tools on the real engine, read from the frame number every
// generated frame carries: the mirrored picture is the same frame drawn the
// other way round, frame steps land exactly on the next and the previous
// frame far from a key frame, a section loop shows only its own frames turn
// after turn, and half speed shows half the frames with the sound going on.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <QWidget>
#include <gtest/gtest.h>

#include "media/mpv_video.h"
#include "media_fixture.h"

namespace kelvo {
namespace {

using test::TestVideo;
using test::waitUntil;

QImage flipped(const QImage& image) { return image.mirrored(true, false); }

class Practice : public ::testing::Test {
protected:
    Practice()
    {
        window.resize(640, 480);
        video.container()->setParent(&window);
        test::showFrameSized(video);
        video.setContainerEnabled(false);
        window.show();
    }
    // Runs the event loop for a while.
    static void pass(int ms) { waitUntil([] { return false; }, ms); }

    QWidget window;
    MpvVideo video{nullptr, {QStringLiteral("null")}};
};

TEST_F(Practice, MirrorDrawsTheSameFrameReversedWithoutANewDecode)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setPosition(60);
    ASSERT_EQ(test::settledFrame(video, 30), 30);
    const QImage upright = video.container()->grab().toImage();
    const int rendered = video.framesRendered();

    video.setMirrored(true);
    pass(100);
    const QImage mirrored = video.container()->grab().toImage();
    EXPECT_EQ(mirrored, flipped(upright)) << "every pixel, reversed left to right";
    EXPECT_NE(test::frameNumberIn(mirrored), 30) << "the counter reads reversed";
    EXPECT_EQ(video.framesRendered(), rendered) << "nothing rendered again";
    EXPECT_EQ(video.position(), 60);

    // Full screen, and while playing: every picture drawn reversed.
    video.setPictureMode(VideoComponent::FullScreenMode);
    ASSERT_NE(video.fullScreenWindow(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return test::frameNumberIn(flipped(video.fullScreenWindow()->grab().toImage())) == 30; }));
    video.setPictureMode(VideoComponent::FittedMode);
    video.play();
    std::vector<int> seen;
    waitUntil(
        [&] {
            if (const auto frame = test::frameNumberIn(flipped(video.container()->grab().toImage())))
                if (seen.empty() || seen.back() != *frame)
                    seen.push_back(*frame);
            return seen.size() >= 5;
        },
        2000);
    EXPECT_GE(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "frames read in order, each one reversed";

    video.pause();
    video.setMirrored(false);
    EXPECT_TRUE(waitUntil([&] { return test::frameShownBy(video.container()) == int(video.position()) / 2; }))
        << "upright again";
}

TEST_F(Practice, ALoopShowsOnlyItsFramesAndComesBackToItsFirstEachTurn)
{
    constexpr int first = 30, last = 45;  // 0.64 s a turn
    test::EventLog log(video);
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setLoop(first * 2, last * 2 + 1);
    ASSERT_EQ(test::settledFrame(video, first), first);
    video.play();

    std::vector<int> seen;
    int rendered = -1, turns = 0;
    waitUntil(
        [&] {
            if (video.framesRendered() == rendered)
                return false;
            rendered = video.framesRendered();
            const auto frame = test::frameShownBy(video.container());
            if (!frame || (!seen.empty() && seen.back() == *frame))
                return false;
            turns += !seen.empty() && *frame < seen.back();
            seen.push_back(*frame);
            return turns == 3;
        },
        5000);
    ASSERT_EQ(turns, 3);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), first);
    // The engine turns round as soon as the last frame is drawn, so that
    // frame shows only for a moment and is not always read back in time.
    EXPECT_GE(*std::max_element(seen.begin(), seen.end()), last - 1);
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), last);
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] < seen[i - 1])
            EXPECT_EQ(seen[i], first) << "each turn starts at the loop's first frame";
    EXPECT_EQ(log.count("end"), 0);
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
}

TEST_F(Practice, HalfSpeedShowsTwelveAndAHalfFramesASecondWithTheSoundGoingOn)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(6.0))));
    video.setPracticeSpeed(0.5);
    // Measured over 1.6 s of play: frames a second, and media seconds of
    // sound played a second.
    const auto measure = [&](double& framesPerSecond, double& soundPerSecond) {
        const double from = video.position();
        video.play();
        // Going: two frames on, with the sound's clock.
        ASSERT_TRUE(waitUntil([&] { return video.position() >= from + 4 && video.audioTime().has_value(); }));
        const auto start = std::chrono::steady_clock::now();
        const double position = video.position();
        const double sound = video.audioTime().value_or(-1);
        pass(1600);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        framesPerSecond = (video.position() - position) / 2 / seconds;
        soundPerSecond = (video.audioTime().value_or(-1) - sound) / seconds;
    };
    double framesPerSecond = 0, soundPerSecond = 0;
    measure(framesPerSecond, soundPerSecond);
    EXPECT_NEAR(framesPerSecond, 12.5, 1.5);
    EXPECT_NEAR(soundPerSecond, 0.5, 0.08);

    // Slow motion steps as ever, then play goes on at the practice speed.
    video.pause();
    const double held = video.position();
    for (int tick = 1; tick <= 4; ++tick) {
        video.setPosition(held + tick);
        ASSERT_TRUE(waitUntil([&] { return video.seekSettled(); }));
    }
    EXPECT_EQ(test::frameShownBy(video.container()), int(held + 4) / 2);
    measure(framesPerSecond, soundPerSecond);
    EXPECT_NEAR(framesPerSecond, 12.5, 1.5);
    EXPECT_NEAR(soundPerSecond, 0.5, 0.08);
}

// ---- frame steps far from a key frame ----

struct GopCase {
    const char* name;
    TestVideo video;
};

void PrintTo(const GopCase& c, std::ostream* out) { *out << c.name; }

class FrameSteps : public ::testing::TestWithParam<GopCase> {};

TEST_P(FrameSteps, LandExactlyOnTheNextAndThePreviousFrame)
{
    constexpr int startFrame = 125;  // 5 s after the key frame at 25 fps
    const test::TestVideoInfo info = test::testVideoInfo(GetParam().video);
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showSized(video, QSize(480, 360));
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::todaysVideo(GetParam().video))));
    video.setPosition(startFrame * 2);
    const auto settledOn = [&](int frame) { return test::settledFrame(video, frame, info.upright, 5000); };
    ASSERT_EQ(settledOn(startFrame), startFrame);
    video.play();  // a step from play pauses first

    const int steps[] = {+1, +1, +1, -1, -1, -1, -1, -1, +1};
    video.stepFrame(+1);
    EXPECT_EQ(video.playerState(), VideoComponent::Paused);
    int frame = int(video.position()) / 2;
    ASSERT_EQ(settledOn(frame), frame);
    for (const int step : steps) {
        frame += step;
        video.stepFrame(step);
        EXPECT_EQ(video.position(), frame * 2) << "at once";
        EXPECT_EQ(settledOn(frame), frame) << "step " << step << " to " << frame;
        EXPECT_EQ(video.position(), frame * 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Videos, FrameSteps,
                         ::testing::Values(GopCase{"H264", TestVideo::longGopH264},
                                           GopCase{"Hevc", TestVideo::longGopHevc}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo

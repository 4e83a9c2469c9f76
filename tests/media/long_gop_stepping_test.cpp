// Slow motion and jumps on lessons as cameras film them today: 1440 x 1080
// H.264 and HEVC with one key frame per 10 s, stepped from 5 s after the key
// frame. Every frame shows in turn and none is skipped, while the position
// reads exactly what was set; rewind and forward land on their frames. The
// same on a file of variable frame rate: every frame once, positions that
// never go back.
#include <algorithm>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "media/mpv_video.h"
#include "media_fixture.h"

namespace kelvo {
namespace {

using test::TestVideo;
using test::waitUntil;

constexpr int startFrame = 125;  // 5 s after the key frame at 25 fps
constexpr int ticks = 60;        // 3 s of slow motion: 30 frames

struct Stepped {
    std::vector<int> frames;     // each frame presented, in order, once per change
    std::vector<double> positions;  // what the position read after each tick
};

// Ticks as the lesson window's Timer4 does, every 50 ms one unit on, and
// watches the picture meanwhile.
Stepped stepTicks(MpvVideo& video, QSize upright, int count)
{
    Stepped seen;
    int rendered = -1;
    const auto look = [&] {
        if (video.framesRendered() == rendered)
            return;
        rendered = video.framesRendered();
        const auto frame = test::frameShownBy(video.container(), upright);
        if (frame && (seen.frames.empty() || seen.frames.back() != *frame))
            seen.frames.push_back(*frame);
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        video.setPosition(video.position() + 1);
        seen.positions.push_back(video.position());
        if (int(seen.positions.size()) == count)
            tick.stop();
    });
    tick.start();
    waitUntil(
        [&] {
            look();
            return int(seen.positions.size()) == count && video.seekSettled();
        },
        count * 50 + 5000);
    waitUntil([] { return false; }, 100);
    look();
    return seen;
}

struct GopCase {
    const char* name;
    TestVideo video;
};

void PrintTo(const GopCase& c, std::ostream* out) { *out << c.name; }

class LongKeyFrameInterval : public ::testing::TestWithParam<GopCase> {
protected:
    void SetUp() override
    {
        info = test::testVideoInfo(GetParam().video);
        test::showSized(video, QSize(480, 360));
        ASSERT_TRUE(video.setFile(QString::fromStdString(test::todaysVideo(GetParam().video))));
        ASSERT_EQ(video.length(), info.frames * 2);
        video.setPositionUnit(1);
        video.pause();
        ASSERT_EQ(at(startFrame * 2), startFrame);
    }
    // Sets a position and waits for its frame; the frame shown then.
    std::optional<int> at(double units)
    {
        video.setPosition(units);
        return test::settledFrame(video, int(units) / 2, info.upright, 5000);
    }

    test::TestVideoInfo info;
    MpvVideo video{nullptr, {QStringLiteral("null")}};
};

TEST_P(LongKeyFrameInterval, SlowMotionShowsEveryFrameInTurn)
{
    const Stepped seen = stepTicks(video, info.upright, ticks);
    std::vector<int> expected;
    for (int frame = startFrame; frame <= startFrame + ticks / 2; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(seen.frames, expected);
    ASSERT_EQ(int(seen.positions.size()), ticks);
    for (int i = 0; i < ticks; ++i)
        EXPECT_EQ(seen.positions[std::size_t(i)], startFrame * 2 + i + 1) << "tick " << i;
}

TEST_P(LongKeyFrameInterval, RewindAndForwardLandOnTheirFrames)
{
    for (const double units : {startFrame * 2.0 - 50, startFrame * 2.0, startFrame * 2.0 + 50, startFrame * 2.0 + 51,
                               startFrame * 2.0 - 49, 1.0}) {
        EXPECT_EQ(at(units), int(units) / 2) << "position " << units;
        EXPECT_EQ(video.position(), units);
    }
    // Slow motion goes on from a jump with the next frame.
    ASSERT_EQ(at(200), 100);
    const Stepped seen = stepTicks(video, info.upright, 4);
    EXPECT_EQ(seen.frames, (std::vector<int>{100, 101, 102}));
}

INSTANTIATE_TEST_SUITE_P(Videos, LongKeyFrameInterval,
                         ::testing::Values(GopCase{"H264", TestVideo::longGopH264},
                                           GopCase{"Hevc", TestVideo::longGopHevc}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VariableFrameRate, SlowMotionShowsEveryFrameOnceAndPositionsNeverGoBack)
{
    const test::TestVideoInfo info = test::testVideoInfo(TestVideo::variableRate);
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showSized(video, info.upright);
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::todaysVideo(TestVideo::variableRate))));
    video.setPositionUnit(1);
    video.pause();
    ASSERT_TRUE(waitUntil([&] { return test::frameShownBy(video.container(), info.upright) == 0; }));

    const Stepped seen = stepTicks(video, info.upright, 40);
    std::vector<int> expected;
    for (int frame = 0; frame <= 20; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(seen.frames, expected);
    EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));

    // Played on, positions never go back either.
    video.play();
    EXPECT_TRUE(test::positionNeverGoesBack(video, [] { return false; }, 1000));
    EXPECT_GT(video.position(), 40);
}

}  // namespace
}  // namespace kelvo

// Positions on the real engine: every position lands on its frame, read back
// from the container's pixels, and slow-motion stepping by one unit shows each
// frame for two steps; while a video plays, the position is reported once
// for each frame shown, at 25 and at 50 frames a second.
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <QObject>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"

namespace kelvo {
namespace {

using test::frameShownBy;
using test::settledFrame;

constexpr double seconds = 4;  // 100 frames: positions 0 to 200

struct PositionCase {
    double set;
    int frame;        // frame shown
    double position;  // position read back
};

void PrintTo(const PositionCase& c, std::ostream* out)
{
    *out << "set " << c.set;
}

class ExactPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ExactPosition, LandsOnTheFrameAndReadsBack)
{
    const PositionCase c = GetParam();
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showFrameSized(video);
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(seconds))));
    ASSERT_EQ(video.length(), 200);
    ASSERT_EQ(settledFrame(video, 0), 0) << "the first frame shows after the load";

    video.setPositionUnit(1);
    video.setPosition(c.set);
    EXPECT_EQ(video.position(), c.position) << "at once, before the seek is carried out";
    EXPECT_EQ(settledFrame(video, c.frame), c.frame);
    EXPECT_EQ(video.position(), c.position);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheFile, ExactPosition,
                         ::testing::Values(PositionCase{1, 0, 1},         // inside the first frame
                                           PositionCase{2, 1, 2},         // second frame
                                           PositionCase{25, 12, 25},      // odd: the frame's second half
                                           PositionCase{51, 25, 51},      //
                                           PositionCase{100, 50, 100},    // middle
                                           PositionCase{137, 68, 137},    //
                                           PositionCase{198, 99, 198},    // last frame
                                           PositionCase{199, 99, 199},    // last unit
                                           PositionCase{200, 99, 200},    // the end
                                           PositionCase{260, 99, 200},    // beyond the end: last frame, length
                                           PositionCase{-7, 0, 0}),       // before the start
                         [](const auto& info) {
                             const int set = int(info.param.set);
                             return (set < 0 ? "Minus" + std::to_string(-set) : "At" + std::to_string(set));
                         });

TEST(ExactPosition, BackToTheFirstFrameAfterOthers)
{
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showFrameSized(video);
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(seconds))));
    for (const int frame : {90, 3, 47, 0}) {
        video.setPosition(frame * 2);
        EXPECT_EQ(settledFrame(video, frame), frame);
        EXPECT_EQ(video.position(), frame * 2);
    }
}

struct RateCase {
    const char* name;
    std::string (*video)();
    double framesPerSecond;
};

class PositionReports : public ::testing::TestWithParam<RateCase> {};

TEST_P(PositionReports, ComeOncePerFrameShownWhilePlaying)
{
    const RateCase c = GetParam();
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showSized(video, QSize(352, 288));
    ASSERT_TRUE(video.setFile(QString::fromStdString(c.video())));
    ASSERT_EQ(video.framesPerSecond(), c.framesPerSecond);
    std::vector<double> reports;
    QObject::connect(&video, &VideoComponent::positionChanged, [&](double units) { reports.push_back(units); });
    video.play();
    ASSERT_TRUE(test::waitUntil([&] { return !reports.empty(); }));
    const auto start = std::chrono::steady_clock::now();
    const std::size_t before = reports.size();
    test::waitUntil([] { return false; }, 2000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perSecond = double(reports.size() - before) / seconds;
    RecordProperty("reports_per_second", std::to_string(perSecond));
    std::printf("%s: %.1f position reports a second\n", c.name, perSecond);

    // Each a later frame than the one before: never two for one frame.
    for (std::size_t i = 1; i < reports.size(); ++i)
        ASSERT_GE(reports[i], reports[i - 1] + 2) << "report " << i;
    EXPECT_LE(perSecond, c.framesPerSecond * 1.1);
    EXPECT_GE(perSecond, c.framesPerSecond * 0.5) << "most frames shown are reported";
    EXPECT_EQ(reports.back(), video.position()) << "while playing the position reads the frame last reported";
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PositionReports,
    ::testing::Values(RateCase{"Fps25", [] { return test::lessonVideo(seconds); }, 25},
                      RateCase{"Fps50", [] { return test::todaysVideo(test::TestVideo::fps50); }, 50}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo

// Lesson videos in today's forms on the real engine: every common container,
// frame rate and audio codec loads, reports its length in units (two per
// frame), plays on to its last frame with positions that never go back and
// ends; portrait pictures, stored upright or turned with the rotation phones
// write, show upright and fitted, not stretched; a broken audio track still
// lets the picture play.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include "media/mpv_video.h"
#include "media_fixture.h"
#include "support/test_videos.h"

namespace kelvo {
namespace {

using test::TestVideo;
using test::waitUntil;

struct FormCase {
    const char* name;
    TestVideo video;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

std::optional<int> frameShown(MpvVideo& video, QSize upright)
{
    return test::frameShownBy(video.container(), upright);
}

class TodaysForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(TodaysForms, LoadsReportsItsLengthAndPlaysToItsEnd)
{
    const test::TestVideoInfo info = test::testVideoInfo(GetParam().video);
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showSized(video, QSize(400, 300));
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::todaysVideo(GetParam().video))));
    EXPECT_EQ(video.length(), info.frames * 2);
    EXPECT_TRUE(waitUntil([&] { return frameShown(video, info.upright) == 0; })) << "the first frame, fitted upright";

    bool ended = false;
    QObject::connect(&video, &VideoComponent::endOfPlayback, [&](int) { ended = true; });
    // The last second or so: enough to see frames follow each other and the end.
    const int start = std::max(info.frames - int(info.framesPerSecond), 0);
    video.setPosition(start * 2);
    ASSERT_TRUE(waitUntil([&] { return video.seekSettled() && frameShown(video, info.upright) == start; }))
        << "shown " << frameShown(video, info.upright).value_or(-1);
    video.play();
    std::vector<int> frames;
    const auto noteFrameShown = [&] {
        if (const auto frame = frameShown(video, info.upright); frame && (frames.empty() || frames.back() != *frame))
            frames.push_back(*frame);
    };
    const bool positionsGoOn = test::positionNeverGoesBack(
        video,
        [&] {
            noteFrameShown();
            return ended;
        },
        4000);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(positionsGoOn);
    // On a busy machine the engine may drop the last frame for being late and
    // draws it again when it pauses at the end, a moment after the end is
    // reported: the picture comes to the last frame and stays there.
    const int last = (info.frames - 1) % 256;
    waitUntil(
        [&] {
            noteFrameShown();
            return !frames.empty() && frames.back() == last;
        },
        1000);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), last) << "the last frame stays";
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end())) << "frames in order";
    EXPECT_EQ(video.position(), video.length());
}

INSTANTIATE_TEST_SUITE_P(
    Videos, TodaysForms,
    ::testing::Values(FormCase{"H264AacMp4", TestVideo::h264Mp4}, FormCase{"H264AacM4v", TestVideo::h264M4v},
                      FormCase{"H264Ac3Mkv", TestVideo::h264Ac3Mkv}, FormCase{"Vp9OpusWebm", TestVideo::vp9OpusWebm},
                      FormCase{"Av1OpusMkv", TestVideo::av1OpusMkv}, FormCase{"H264Mp3Mov", TestVideo::h264Mp3Mov},
                      FormCase{"Mpeg4Mp3Avi", TestVideo::mpeg4Mp3Avi}, FormCase{"Fps50", TestVideo::fps50},
                      FormCase{"Fps60", TestVideo::fps60}, FormCase{"Fps2997", TestVideo::fps2997},
                      FormCase{"Portrait", TestVideo::portrait}, FormCase{"PhoneRotated", TestVideo::phoneRotated},
                      FormCase{"BrokenAudio", TestVideo::brokenAudio}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo

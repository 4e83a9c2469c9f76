// The sound across a loop's turn, heard through a real sound server: a click
// track at 120 beats a minute under a long-GOP clip, a loop of exactly eight
// beats, the null sink's monitor recorded. The click after the turn comes one
// beat after the click before it, as every other click does.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

#include "media/mpv_video.h"
#include "media_fixture.h"
#include "pulse_server.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// 6 s of 320 x 240 H.264 with one key frame, and AAC sound: a 5 ms click on every half second from 0.
std::string clickClip()
{
    return test::ffmpegVideo(
        "store-clicks-120bpm-320x240-6s-g250.mp4",
        {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=6", "-f", "lavfi", "-i",
         "aevalsrc='if(lt(mod(t\\,0.5)\\,0.005)\\,0.8*sin(2*PI*3000*t)\\,0)':s=48000:d=6", "-c:v", "libx264",
         "-preset", "veryfast", "-g", "250", "-keyint_min", "250", "-sc_threshold", "0", "-pix_fmt", "yuv420p",
         "-c:a", "aac", "-b:a", "192k", "-shortest"});
}

class LoopTurnSound : public ::testing::TestWithParam<double> {};

TEST_P(LoopTurnSound, TheClickAfterTheTurnComesOneBeatAfterTheClickBefore)
{
    const double speed = GetParam();
    test::PulseServer pulse;
    if (!pulse.start())
        GTEST_SKIP() << "no sound server to listen through: " << pulse.why();
    qputenv("PULSE_SERVER", pulse.address());
    const QString clip = QString::fromStdString(clickClip());

    MpvVideo video(nullptr, MpvVideoOptions{QStringLiteral("pulse")});
    test::showSized(video, QSize(320, 240));
    ASSERT_TRUE(video.setFile(clip));
    video.setPracticeSpeed(speed);
    // 1.0 s to 5.0 s: frames 25 to 124, eight beats.
    video.setLoop(50, 249);
    ASSERT_TRUE(waitUntil([&] { return video.playsFromStore(); }, 10000));
    video.setPosition(180);  // 3.6 s: the turn comes after two clicks
    ASSERT_TRUE(waitUntil([&] { return video.seekSettled(); }, 4000));

    ASSERT_TRUE(pulse.startRecording()) << "parec records the null sink";
    video.play();
    bool turned = false;
    double last = video.position();
    // Two more clicks after the turn.
    ASSERT_TRUE(waitUntil(
        [&] {
            const double now = video.position();
            turned = turned || now < last;
            last = now;
            return turned && now >= 50 + 2 * 25 + 10;
        },
        int(6000 / speed)));
    video.pause();
    const std::vector<double> onsets = test::clickOnsets(pulse.stopRecording(), test::PulseServer::sampleRate);

    // 4.0 and 4.5 before the turn, 1.0, 1.5 and 2.0 after it.
    ASSERT_GE(onsets.size(), 5u) << "clicks heard";
    const double beat = 0.5 / speed;
    std::string heard;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        heard += " " + std::to_string(int(std::lround((onsets[i] - onsets[i - 1]) * 1000)));
    std::cout << "click intervals heard (ms):" << heard << "\n";
    for (std::size_t i = 1; i < onsets.size(); ++i)
        EXPECT_NEAR(onsets[i] - onsets[i - 1], beat, 0.020)
            << "between the clicks at " << onsets[i - 1] << " s and " << onsets[i] << " s of the recording";
}

INSTANTIATE_TEST_SUITE_P(Speeds, LoopTurnSound, ::testing::Values(1.0, 0.8),
                         [](const auto& info) { return info.param == 1.0 ? "Normal" : "Slower"; });

}  // namespace
}  // namespace kelvo

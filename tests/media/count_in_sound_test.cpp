// The count-in heard through a real sound server: the lesson window on a
// real engine and its real clicks, both on the sound server of the test's
// own, a lesson at 120 beats a minute whose sound is a steady tone, played
// from a pause with counts on. From the null sink's recording: four clicks
// for eight counts, one beat apart at the tempo heard (the practice speed
// slows it), the first louder than the others, and the lesson's tone from
// one beat after the last click.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "library/beat_grid_file.h"
#include "media/mpv_video.h"
#include "media_fixture.h"
#include "platform/fonts.h"
#include "player/lesson_window.h"
#include "pulse_server.h"
#include "support/temp_install_root.h"
#include "ui/lesson_list_box.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

constexpr double tempo = 120;
constexpr double clipSeconds = 6;

// 6 s of 320 x 240 H.264 and AAC sound: a steady 440 Hz tone at half scale.
std::string toneClip()
{
    return test::ffmpegVideo("tone-440hz-320x240-6s.mp4",
                             {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=6", "-f", "lavfi", "-i",
                              "aevalsrc='0.5*sin(2*PI*440*t)':s=48000:d=6", "-c:v", "libx264", "-preset", "veryfast",
                              "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest"});
}

// The loudest sample in the `seconds` from `from`.
float peakAfter(const std::vector<float>& samples, double from, double seconds)
{
    const auto begin = std::size_t(from * PulseServer::sampleRate);
    const auto end = std::min(samples.size(), begin + std::size_t(seconds * PulseServer::sampleRate));
    float peak = 0;
    for (std::size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

class CountInSound : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        if (!pulse.start())
            GTEST_SKIP() << "no sound server to listen through: " << pulse.why();
        qputenv("PULSE_SERVER", pulse.address());
        // The clicks' engine takes the lesson's audio output from here.
        qputenv("KELVO_AUDIO_OUTPUT", "pulse");
        installFontSubstitutions();
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "Counted lesson", 2.0, ""}};
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        fs::copy_file(toneClip(), root.file("av/A-1.mp4"));
        ASSERT_TRUE(writeBeatGridFile("A-1", StoredBeats::of(steadyGrid(tempo, 0.0, 8, clipSeconds, true))));
        mpv = new MpvVideo(nullptr, {QStringLiteral("pulse")});
        window = std::make_unique<frmSpell>(kelvoProfile(), mpv);
        window->setRestartProgram([] {});
        window->show();
        QApplication::processEvents();
        window->List1->setListIndex(0);
        window->countsKey();
        ASSERT_TRUE(window->practice().counts);
        ASSERT_TRUE(window->practice().countIn);
    }

    void TearDown() override
    {
        window.reset();
        qunsetenv("KELVO_AUDIO_OUTPUT");
    }

    PulseServer pulse;
    TempInstallRoot root;
    MpvVideo* mpv = nullptr;
    std::unique_ptr<frmSpell> window;
};

TEST_P(CountInSound, FourClicksOneBeatApartTheFirstStressedAndTheLessonOneBeatAfterTheLast)
{
    const double speed = GetParam();
    window->setPracticeSpeed(speed);
    window->Label2_Click();
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Playing && mpv->position() >= 10; },
                          10000));
    window->pause_Click();
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Paused; }, 4000));
    const double pausedAt = mpv->position();

    ASSERT_TRUE(pulse.startRecording()) << "parec records the null sink";
    window->Pauseoff_Click();
    ASSERT_TRUE(window->countingIn());
    const double beat = 60 / tempo / speed;
    // The count-in, then a few frames of the lesson.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !window->countingIn() && mpv->playerState() == VideoComponent::Playing &&
                   mpv->position() >= pausedAt + 2 * 25 * 0.4;
        },
        int((4 * beat + 4) * 1000)));
    window->pause_Click();
    const std::vector<float> samples = pulse.stopRecording();
    const std::vector<double> onsets = clickOnsets(samples, PulseServer::sampleRate);

    std::string heard;
    for (const double onset : onsets)
        heard += " " + std::to_string(int(std::lround(onset * 1000))) + " (peak " +
                 std::to_string(peakAfter(samples, onset, 0.03)).substr(0, 4) + ")";
    std::cout << "speed " << speed << ", onsets heard (ms):" << heard << "\n";

    // Four clicks and the lesson's tone, which then sounds on without a gap.
    ASSERT_EQ(onsets.size(), 5u) << "four clicks, then the lesson";
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(onsets[i] - onsets[i - 1], beat, 0.020) << "between click " << i << " and click " << i + 1;
    const float stressed = peakAfter(samples, onsets[0], 0.03);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(stressed, 1.2f * peakAfter(samples, onsets[i], 0.03)) << "click " << i + 1 << " is plain";
    // The lesson's own start varies with the sound output's latency by a few
    // tens of milliseconds (steady 22 ms late under the sanitizers at 0.8x);
    // a lesson started without regard to the clicks came 200 ms late.
    EXPECT_NEAR(onsets[4] - onsets[3], beat, 0.050) << "the lesson starts one beat after the last click";
}

INSTANTIATE_TEST_SUITE_P(Speeds, CountInSound, ::testing::Values(1.0, 0.8),
                         [](const auto& info) { return info.param == 1.0 ? "Normal" : "Slower"; });

}  // namespace
}  // namespace kelvo::test

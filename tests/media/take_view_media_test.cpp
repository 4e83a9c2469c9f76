// A take side by side with its lesson on the real engines, in the lesson
// window: both videos carry their frame numbers, and the pixels of the video
// area show the take's frame equal to the lesson's plus the offset (within a
// frame) after steps, while playing at 1x and at 0.5x, in slow motion, and
// in full screen.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "library/take_file.h"
#include "media/mpv_take_video.h"
#include "media/mpv_video.h"
#include "media_fixture.h"
#include "platform/fonts.h"
#include "player/lesson_window.h"
#include "player/take_stage.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

constexpr int offsetFrames = 10;  // 0.4 s at 25 frames a second
const QSize lessonFrame(352, 288);

struct Shown {
    std::optional<int> lesson, take;
};

class TakeViewMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "A lesson", 6.0, ""}};
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        std::filesystem::copy_file(lessonVideo(6.0), root.file("av/A-1.mpg"));
        const std::string take = todaysVideo(TestVideo::h264Mp4);
        takeSize = testVideoInfo(TestVideo::h264Mp4).upright;
        std::filesystem::copy_file(take, root.file("av/A-1.take1.mp4"));
        ASSERT_TRUE(writeTakesFile("A-1", {{1, offsetFrames * 40, true, "A-1.take1.mp4"}}));
        mpv = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvo1Profile(), mpv);
        window->setRestartProgram([] {});
        window->show();
        QApplication::processEvents();
        window->Label2_Click();
        window->pause_Click();
        window->takeViewKey();
        ASSERT_TRUE(waitUntil([&] { return window->takeStage->take() != nullptr; }, 5000));
    }

    // Both frame numbers from one grab of the two halves of `picture`.
    Shown shownIn(const QImage& picture) const
    {
        const int half = picture.width() / 2;
        return {frameNumberIn(picture.copy(0, 0, half, picture.height()), lessonFrame),
                frameNumberIn(picture.copy(half, 0, picture.width() - half, picture.height()), takeSize)};
    }
    Shown shown() const { return shownIn(window->grab(window->videoArea()).toImage()); }
    // Waits until the take shows the lesson's frame plus the offset exactly
    // (with the lesson on `lessonFrame`, when given).
    bool settlesInStep(std::optional<int> lessonFrame = std::nullopt, int timeoutMs = 3000)
    {
        return waitUntil([&] {
            const Shown now = shown();
            return now.lesson && now.take && *now.take == *now.lesson + offsetFrames &&
                   (!lessonFrame || now.lesson == lessonFrame);
        }, timeoutMs);
    }
    // Samples while the lesson plays for `ms`: the take's frame against the
    // lesson's plus the offset, and how many samples read.
    std::vector<int> differencesOver(int ms)
    {
        std::vector<int> differences;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            waitUntil([] { return false; }, 40);
            const Shown now = shown();
            if (now.lesson && now.take)
                differences.push_back(*now.take - *now.lesson - offsetFrames);
        }
        return differences;
    }
    static int worst(const std::vector<int>& differences)
    {
        std::string all;
        for (const int d : differences)
            all += std::to_string(d) + " ";
        std::printf("take minus lesson minus offset, in frames: %s\n", all.c_str());
        int worst = 0;
        for (const int d : differences)
            worst = std::max(worst, std::abs(d));
        return worst;
    }

    TempInstallRoot root;
    QSize takeSize;
    MpvVideo* mpv = nullptr;
    std::unique_ptr<frmSpell> window;
};

TEST_F(TakeViewMedia, StepsPlayAndSlowMotionMoveBothPicturesOnTheLessonsClock)
{
    EXPECT_EQ(mpv->pictureArea(), QRectF(0, 0, 0.5, 1));
    ASSERT_TRUE(settlesInStep()) << "paused at the start";

    int frame = 0;
    for (const int direction : {+1, +1, +1, -1}) {
        window->stepOneFrame(direction);
        frame += direction;
        ASSERT_TRUE(settlesInStep(frame)) << "after a step to " << frame;
    }

    // Playing at 1x: after the take has caught up, every sample within a frame.
    window->spaceKey();
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Playing; }, 3000));
    waitUntil([] { return false; }, 300);
    const std::vector<int> atNormalSpeed = differencesOver(1000);
    ASSERT_GE(atNormalSpeed.size(), 5u);
    EXPECT_LE(worst(atNormalSpeed), 1);

    // At half speed.
    window->setPracticeSpeed(0.5);
    waitUntil([] { return false; }, 300);
    const std::vector<int> atHalfSpeed = differencesOver(1000);
    ASSERT_GE(atHalfSpeed.size(), 5u);
    EXPECT_LE(worst(atHalfSpeed), 1);
    window->setPracticeSpeed(1.0);

    // Slow motion: the lesson steps by half frames, the take goes along.
    window->SlowMotion_Click();
    ASSERT_TRUE(window->Timer4->isActive());
    const std::vector<int> inSlowMotion = differencesOver(800);
    ASSERT_GE(inSlowMotion.size(), 5u);
    EXPECT_LE(worst(inSlowMotion), 1);
    window->Slowoff_Click();
    window->pause_Click();
    ASSERT_TRUE(settlesInStep());
}

TEST_F(TakeViewMedia, MMirrorsBothPicturesEachInItsHalf)
{
    for (int frame = 1; frame <= 3; ++frame) {
        window->stepOneFrame(+1);
        ASSERT_TRUE(settlesInStep(frame));
    }
    window->toggleMirror();
    // Each half flipped back reads its frame again: each picture is mirrored
    // within its own half, and the halves stay where they were.
    const auto flippedBack = [&] {
        const QImage picture = window->grab(window->videoArea()).toImage();
        const int half = picture.width() / 2;
        return Shown{frameNumberIn(picture.copy(0, 0, half, picture.height()).mirrored(true, false), lessonFrame),
                     frameNumberIn(picture.copy(half, 0, picture.width() - half, picture.height()).mirrored(true, false),
                                   takeSize)};
    };
    EXPECT_TRUE(waitUntil([&] {
        const Shown now = flippedBack();
        return now.lesson == 3 && now.take == 3 + offsetFrames;
    }, 3000));
    const Shown unflipped = shown();
    EXPECT_NE(unflipped.lesson, std::optional<int>(3));
    EXPECT_NE(unflipped.take, std::optional<int>(3 + offsetFrames));
}

TEST_F(TakeViewMedia, FullScreenShowsTheSameViewOverTheWholeScreen)
{
    ASSERT_TRUE(settlesInStep());
    mpv->setPictureMode(VideoComponent::FullScreenMode);
    ASSERT_NE(mpv->fullScreenWindow(), nullptr);
    EXPECT_EQ(window->takeStage->window(), mpv->fullScreenWindow());
    EXPECT_TRUE(waitUntil([&] {
        const Shown now = shownIn(mpv->fullScreenWindow()->grab().toImage());
        return now.lesson && now.take && *now.take == *now.lesson + offsetFrames;
    }, 3000));
    mpv->setPictureMode(VideoComponent::FittedMode);
    EXPECT_EQ(window->takeStage->window(), window.get());
}

}  // namespace
}  // namespace kelvo::test

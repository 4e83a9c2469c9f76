// Full screen on the real engine: the picture moves to its own top-level
// window over the whole screen, Esc brings it back to the container, and an
// unload ends full screen unless the same step loads the next video.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"

namespace kelvo {
namespace {

using test::frameShownBy;
using test::waitUntil;

class FullScreen : public ::testing::Test {
protected:
    FullScreen() : video(nullptr, {QStringLiteral("null")})
    {
        window.resize(640, 480);
        video.container()->setParent(&window);
        test::showFrameSized(video);
        video.setContainerEnabled(false);
        window.show();
    }
    QWidget window;
    MpvVideo video;
};

TEST_F(FullScreen, ShowsThePictureOverTheScreenAndEscReturns)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setPosition(60);
    ASSERT_EQ(test::settledFrame(video, 30), 30);

    video.setPictureMode(VideoComponent::FullScreenMode);
    QWidget* full = video.fullScreenWindow();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isWindow());
    EXPECT_TRUE(full->isFullScreen());
    EXPECT_EQ(full->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(waitUntil([&] { return frameShownBy(full) == 30; })) << "the frame, scaled to the screen";
    EXPECT_EQ(video.pictureMode(), VideoComponent::FullScreenMode);

    QTest::keyClick(full, Qt::Key_Escape);
    EXPECT_EQ(video.pictureMode(), VideoComponent::FittedMode);
    EXPECT_EQ(video.fullScreenWindow(), nullptr);
    EXPECT_TRUE(full->isHidden());
    EXPECT_EQ(video.container()->parentWidget(), &window) << "the container stays in its window";
    EXPECT_EQ(frameShownBy(video.container()), 30);
}

TEST_F(FullScreen, StaysAcrossAnUnloadFollowedByTheNextLoadInOneStep)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(1.0))));
    video.setPictureMode(VideoComponent::FullScreenMode);
    video.play();
    // The next lesson, as an end-of-playback handler loads it.
    video.stop();
    video.setFile(QString());
    video.close();
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setPictureMode(VideoComponent::FullScreenMode);
    video.play();
    waitUntil([] { return false; }, 200);
    EXPECT_NE(video.fullScreenWindow(), nullptr);
    EXPECT_EQ(video.pictureMode(), VideoComponent::FullScreenMode);

    // A stop that unloads for good ends full screen.
    video.stop();
    video.setFile(QString());
    video.close();
    EXPECT_TRUE(waitUntil([&] { return video.fullScreenWindow() == nullptr; }));
    EXPECT_EQ(video.pictureMode(), VideoComponent::FittedMode);
}

}  // namespace
}  // namespace kelvo

// Full screen on the real engine: the picture moves to its own top-level
// window over the whole screen, Esc brings it back to the container, and an
// unload ends full screen unless the same step loads the next video; other
// keys pressed in full screen reach the window the picture came from.
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"

namespace kelvo {
namespace {

using test::frameShownBy;
using test::waitUntil;

// A window that takes Space and M, as the lesson window takes its keys.
class KeyWindow : public QWidget {
public:
    std::vector<int> taken;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_M) {
            taken.push_back(event->key());
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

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
    KeyWindow window;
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

TEST_F(FullScreen, HandsTheWindowItsKeysAndKeepsEsc)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(1.0))));
    video.setPictureMode(VideoComponent::FullScreenMode);
    QWidget* full = video.fullScreenWindow();
    ASSERT_NE(full, nullptr);

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(full, &space);
    EXPECT_TRUE(space.isAccepted()) << "the window took it";
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(full, &letter);
    EXPECT_FALSE(letter.isAccepted()) << "a key the window does not take stays untaken";
    QTest::keyClick(full, Qt::Key_M);
    EXPECT_EQ(window.taken, (std::vector<int>{Qt::Key_Space, Qt::Key_M}));
    EXPECT_EQ(video.pictureMode(), VideoComponent::FullScreenMode);

    QTest::keyClick(full, Qt::Key_Escape);
    EXPECT_EQ(video.pictureMode(), VideoComponent::FittedMode);
    EXPECT_EQ(window.taken.size(), 2u) << "Esc stays the full-screen window's own";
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

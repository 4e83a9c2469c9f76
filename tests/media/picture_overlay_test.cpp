// What the window hangs on the video's overlay, on the real engine: the
// corner badge shows over the picture in the window and over the whole
// screen in full screen, goes along when the picture goes full screen and
// back, is never mirrored with the picture, takes no mouse, and an empty
// overlay changes no pixel.
#include <algorithm>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"
#include "ui/corner_badge.h"

namespace kelvo {
namespace {

using test::frameShownBy;
using test::waitUntil;

QImage grabbed(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The box of the pixels in which two pictures of one size differ.
QRect changedBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The badge's letters inside `box`: its white pixels (the ground under them
// is dark, the picture showing through it only dimly).
std::vector<bool> lettersIn(const QImage& picture, const QRect& box)
{
    std::vector<bool> white;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            white.push_back(qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200);
        }
    }
    return white;
}

// Share of `a`'s letter pixels that `b` has too.
double sameLetters(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int letters = 0, both = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        letters += a[i] ? 1 : 0;
        both += a[i] && b[i] ? 1 : 0;
    }
    return letters ? double(both) / letters : 0;
}

std::vector<bool> flippedRows(const std::vector<bool>& letters, int width)
{
    std::vector<bool> flipped(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int x = int(i) % width, row = int(i) / width;
        flipped[std::size_t(row * width + width - 1 - x)] = letters[i];
    }
    return flipped;
}

class OverlayOverThePicture : public ::testing::Test {
protected:
    OverlayOverThePicture() : video(nullptr, {QStringLiteral("null")})
    {
        window.resize(640, 480);
        video.container()->setParent(&window);
        test::showFrameSized(video);
        video.container()->move(120, 70);
        video.setContainerEnabled(false);  // as the lesson window has it
        window.show();
    }
    QWidget window;
    MpvVideo video;
};

TEST_F(OverlayOverThePicture, EmptyItChangesNoPixel)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setPosition(60);
    ASSERT_EQ(test::settledFrame(video, 30), 30);
    const QImage before = grabbed(&window);

    QWidget* overlay = video.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), &window);
    EXPECT_EQ(overlay->geometry(), video.container()->geometry()) << "over the picture's box";
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(grabbed(&window), before);

    video.setPictureMode(VideoComponent::FullScreenMode);
    QWidget* full = video.fullScreenWindow();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(overlay->parentWidget(), full);
    EXPECT_EQ(overlay->geometry(), full->rect()) << "over the whole screen";
    ASSERT_TRUE(waitUntil([&] { return frameShownBy(full) == 30; }));
    const QImage withOverlay = grabbed(full);
    overlay->hide();
    EXPECT_EQ(grabbed(full), withOverlay);
}

TEST_F(OverlayOverThePicture, TheBadgeShowsOverTheFullScreenPictureUnmirrored)
{
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(4.0))));
    video.setPosition(60);
    ASSERT_EQ(test::settledFrame(video, 30), 30);
    auto* badge = new CornerBadge(QStringLiteral("practiceBadge"), video.overlay());

    video.setPictureMode(VideoComponent::FullScreenMode);
    QWidget* full = video.fullScreenWindow();
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(waitUntil([&] { return frameShownBy(full) == 30; }));
    const QRect screen = full->rect();

    // The same frame without and with the badge: the badge's pixels alone differ.
    const QImage plain = grabbed(full);
    badge->setBadgeText(QStringLiteral("Mirrored"));
    const QImage shown = grabbed(full);
    const QRect box = changedBox(plain, shown);
    ASSERT_FALSE(box.isEmpty()) << "no badge over the full-screen picture";
    EXPECT_GT(box.left(), screen.center().x()) << "in the right half";
    EXPECT_LT(box.bottom(), screen.height() / 4) << "at the top";
    const QRect badgeBox(badge->mapTo(full, QPoint(0, 0)), badge->size());
    EXPECT_TRUE(badgeBox.contains(box));
    EXPECT_GE(badgeBox.right(), screen.right() - 12) << "in the screen's corner";
    EXPECT_LE(badgeBox.top(), 12);
    const std::vector<bool> letters = lettersIn(shown, box);
    ASSERT_GT(std::count(letters.begin(), letters.end(), true), 20) << "no letters in the badge";
    ASSERT_LT(sameLetters(letters, flippedRows(letters, box.width())), 0.8)
        << "letters that read the same flipped show no mirror";

    // Mirror on: the picture flips, the badge stays where it was and reads as before.
    video.setMirrored(true);
    const QImage mirrored = grabbed(full);
    EXPECT_EQ(test::frameNumberIn(mirrored.mirrored(true, false)), 30) << "the picture is mirrored";
    badge->setBadgeText(QString());
    const QImage mirroredPlain = grabbed(full);
    badge->setBadgeText(QStringLiteral("Mirrored"));
    EXPECT_TRUE(badgeBox.contains(changedBox(mirroredPlain, mirrored))) << "the badge stays in its corner";
    EXPECT_GT(sameLetters(letters, lettersIn(mirrored, box)), 0.95) << "the letters are not flipped";
    EXPECT_GT(sameLetters(lettersIn(mirrored, box), letters), 0.95);

    // It takes no mouse: what lies under it gets the clicks.
    EXPECT_EQ(full->childAt(box.center()), nullptr);

    // Esc: back over the picture in the window, in its corner there.
    QTest::keyClick(full, Qt::Key_Escape);
    ASSERT_EQ(video.fullScreenWindow(), nullptr);
    EXPECT_EQ(video.overlay()->parentWidget(), &window);
    EXPECT_EQ(video.overlay()->geometry(), video.container()->geometry());
    const QRect inWindow(badge->mapTo(&window, QPoint(0, 0)), badge->size());
    const QRect area = video.container()->geometry();
    EXPECT_TRUE(area.contains(inWindow));
    EXPECT_GT(inWindow.left(), area.center().x());
    EXPECT_LT(inWindow.bottom(), area.center().y());
    EXPECT_NE(window.childAt(inWindow.center()), badge);
    EXPECT_NE(window.childAt(inWindow.center()), video.overlay());
    const QImage windowShown = grabbed(&window);
    badge->setBadgeText(QString());
    EXPECT_TRUE(inWindow.contains(changedBox(grabbed(&window), windowShown)));
}

}  // namespace
}  // namespace kelvo

// Screen sizes are whole pixels, a half rounded to the even neighbour.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen_size.h"

namespace kelvo {
namespace {

// Both 1023.5 and 1024.5 give 1024; rounding halves up would give 1025 for the second and 1 for
// 0.5. The values just beside a half go to the nearest pixel as usual.
TEST(ScreenSize, RoundsHalvesToTheEvenNeighbour)
{
    const struct {
        double pixels;
        int rounded;
    } cases[] = {{800.0, 800}, {799.5, 800}, {800.5, 800}, {1023.5, 1024}, {1024.5, 1024}, {1024.49, 1024},
                 {1024.51, 1025}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {767.6, 768}};
    for (const auto& c : cases)
        EXPECT_EQ(roundPixels(c.pixels), c.rounded) << c.pixels;
}

TEST(ScreenSize, MeasuresThePrimaryScreenInDevicePixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Qt gives the geometry in device-independent pixels, so a width of 960 at a ratio of 2 is
    // 1920 here.
    const QSize expected(qRound(screen->geometry().width() * screen->devicePixelRatio()),
                         qRound(screen->geometry().height() * screen->devicePixelRatio()));
    EXPECT_EQ(primaryScreenPixels(), expected);
    EXPECT_FALSE(primaryScreenPixels().isEmpty());
}

}  // namespace
}  // namespace kelvo

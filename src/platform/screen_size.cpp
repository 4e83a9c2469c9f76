/*
 * Turns Qt's device-independent screen geometry into device pixels, unless a test has set a size,
 * which then wins before any QScreen is asked for.
 */
#include "platform/screen_size.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace kelvo {

namespace {

std::optional<QSize> screenForTesting;

}  // namespace

void setScreenPixelsForTesting(std::optional<QSize> pixels) { screenForTesting = pixels; }

int roundPixels(double pixels)
{
    const double whole = std::floor(pixels);
    const double fraction = pixels - whole;
    if (fraction > 0.5)
        return static_cast<int>(whole) + 1;
    if (fraction < 0.5)
        return static_cast<int>(whole);
    // Only exact halves get here: 2.5 gives 2, while a width of 1366 at ratio 1.25 is 1707.5 and
    // gives 1708.
    return std::fmod(whole, 2.0) == 0.0 ? static_cast<int>(whole) : static_cast<int>(whole) + 1;
}

QSize primaryScreenPixels()
{
    if (screenForTesting)
        return *screenForTesting;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double ratio = screen->devicePixelRatio();
    const QRect geometry = screen->geometry();
    return {roundPixels(geometry.width() * ratio), roundPixels(geometry.height() * ratio)};
}

}  // namespace kelvo

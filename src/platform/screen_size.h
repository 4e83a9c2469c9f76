#pragma once
// The primary screen's size in device pixels, as the start-up hand-over
// measures it: the screen's geometry times its device pixel ratio, each side
// rounded to the nearest whole pixel, a half to the even neighbour.
#include <optional>

#include <QSize>

namespace kelvo {

// Needs a QGuiApplication; an empty size when there is no screen.
QSize primaryScreenPixels();

// Tests steer the measured size (the offscreen platform has one fixed
// screen); nullopt measures the real screen again.
void setScreenPixelsForTesting(std::optional<QSize> pixels);

// Rounds a pixel count to the nearest integer, a half to the even neighbour.
int roundPixels(double pixels);

}  // namespace kelvo

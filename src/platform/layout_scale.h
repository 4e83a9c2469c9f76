#pragma once
// Windows drawn smaller than laid out: where a window with its frame does
// not fit the room panels leave (platform/window_scale), the window kit
// places, sizes and letters every control of the layout tables at this
// factor, and the pictures are drawn at the smaller size. Qt's own scaling
// (QT_SCALE_FACTOR) serves the big screens only: Qt 6.4 draws the controls
// of a widget window at their unscaled places when its factor is below 1,
// so the part of the window it shrinks away is never drawn.
#include "builds/layout_row.h"

namespace kelvo {

// 1 unless the windows are drawn smaller; set once, before the first window.
double layoutScale();
void setLayoutScale(double factor);

// A length of the layout in pixels at the factor, rounded to the nearest pixel.
int scaledPixels(double pixels);
// A place or length of a layout table (twips) in pixels at the factor.
inline int layoutPixels(int twips) { return scaledPixels(twipsToPixels(twips)); }

}  // namespace kelvo

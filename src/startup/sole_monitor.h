#pragma once
// The screen's size read straight from the X display, before the program
// loads its windowing: the start-up hands over to another build without
// paying for libraries it will not use.
#include <optional>

#include "builds/build_profile.h"

namespace kelvo {

// The size in pixels of the display's one monitor, when the program runs on
// an X display (DISPLAY set, no Wayland session, Qt not told to use another
// platform) that reports exactly one monitor. Nothing otherwise (more
// monitors, no RandR 1.5, no display): then the screen is measured once
// windows can be made, which knows which monitor is the primary one.
std::optional<PixelSize> soleMonitorPixels();

}  // namespace kelvo

#pragma once
// The screen's size read straight from the X display, before the program
// starts its windowing: the start-up hands over to another build without
// paying for a window system it will not use.
#include <optional>

#include <QSize>

namespace kelvo {

// The size in pixels of the display's one monitor, when the program runs on
// an X display (DISPLAY set, no Wayland session) that reports exactly one
// monitor. Nothing otherwise (more monitors, no RandR, no display): then the
// screen is measured once windows can be made (primaryScreenPixels), which
// knows which monitor is the primary one.
std::optional<QSize> soleMonitorPixelsBeforeWindows();

}  // namespace kelvo

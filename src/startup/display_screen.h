#pragma once
// The screen read straight from the X display, before the program loads its
// windowing: the launcher hands over to another build without loading
// libraries it will not use, and the build that stays chooses its scale
// before Qt starts. No Qt here: the launcher links this room alone.
#include <optional>
#include <string_view>

#include "builds/build_profile.h"

namespace kelvo {

// The size in pixels of the display's one monitor, when the program runs on
// an X display (DISPLAY set, no Wayland session) that reports exactly one
// monitor. Nothing otherwise (more monitors, no RandR, no display): then the
// screen is measured once windows can be made (platform/screen_size), which
// knows which monitor is the primary one.
std::optional<PixelSize> soleMonitorPixelsBeforeWindows();

// What the scaling of big screens needs to know before the windowing starts,
// read in one visit to the X display: the size in pixels of the monitor Qt
// takes as the primary screen (the one flagged primary, or the only one) and
// the logical resolution the desktop set for applications (Xft.dpi of the
// display's resources). Each is none where it cannot be read.
struct ScreenBeforeWindows {
    std::optional<PixelSize> primaryMonitor;
    std::optional<double> logicalDpi;
};
ScreenBeforeWindows screenBeforeWindows();

// The value of "Xft.dpi" in the text of the X resources; none when the
// resources do not set it or it is not a positive number.
std::optional<double> logicalDpiInResources(std::string_view resources);

}  // namespace kelvo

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

// What the scaling of the windows needs to know before the windowing starts,
// read in one visit to the X display: the size in pixels of the monitor Qt
// takes as the primary screen (the one flagged primary, or the only one),
// the logical resolution the desktop set for applications (Xft.dpi of the
// display's resources), and the work area of that monitor: the part the
// window manager leaves to windows once panels and docks have taken their
// edges (its _NET_WORKAREA of the current desktop, within the monitor). Each
// is none where it cannot be read; no work area without a window manager
// that publishes one.
struct ScreenBeforeWindows {
    std::optional<PixelSize> primaryMonitor;
    std::optional<double> logicalDpi;
    std::optional<PixelSize> workArea;
};
ScreenBeforeWindows screenBeforeWindows();

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The size of the part of a monitor that lies inside the work area; none
// when they do not overlap.
std::optional<PixelSize> workAreaOfMonitor(PixelRect monitor, PixelRect workArea);

// The frame a window manager puts around a window: border widths and the
// caption, in pixels.
struct WindowFrame {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// The frame the window manager would give a window of a fixed client size,
// asked of it before any window shows (_NET_REQUEST_FRAME_EXTENTS on an
// unmapped window made for the question); none where no window manager
// offers the question or it does not answer within a fifth of a second.
std::optional<WindowFrame> windowFrameBeforeWindows(PixelSize client);

// The value of "Xft.dpi" in the text of the X resources; none when the
// resources do not set it or it is not a positive number.
std::optional<double> logicalDpiInResources(std::string_view resources);

}  // namespace kelvo

#pragma once
// A dock on the test's X display, as a desktop panel is one: a window of the
// dock type along the top edge that reserves its rows with
// _NET_WM_STRUT_PARTIAL, so the window manager leaves them out of the work
// area it publishes.
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace kelvo::e2e {

struct WorkAreaRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class DesktopDock {
public:
    // Maps the dock, `height` rows high across the screen's width.
    DesktopDock(const std::string& display, int width, int height);
    ~DesktopDock();
    DesktopDock(const DesktopDock&) = delete;
    DesktopDock& operator=(const DesktopDock&) = delete;

    bool shown() const { return shown_; }
    // Maps the dock again: a window manager still starting may have let the
    // first map through without reading the reserved rows.
    void mapAgain();

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    bool shown_ = false;
};

// The window manager's work area of the current desktop, as published on the root window.
std::optional<WorkAreaRect> publishedWorkArea(const std::string& display);

// _NET_FRAME_EXTENTS of a window: left, right, top, bottom.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<FrameExtents> frameExtents(const std::string& display, const std::string& window);

}  // namespace kelvo::e2e

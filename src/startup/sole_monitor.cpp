/*
 * Asks the X server for the size of its single monitor in one straight run: environment,
 * connection, root screen, RandR version, monitor list. Each check guards the step after it, and
 * the first that fails ends the run with no value. The connection is declared before the replies,
 * so it is closed after they are freed.
 */
#include "startup/sole_monitor.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace kelvo {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    // Empty counts as unset.
    return value && *value;
}

// Where Qt would not use the X display, its answer is not the screen's.
bool onXDisplay()
{
    if (!set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || !*platform || std::string_view(platform).starts_with("xcb");
}

}  // namespace

std::optional<PixelSize> soleMonitorPixels()
{
    if (!onXDisplay())
        return std::nullopt;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                 xcb_disconnect);
    // A failed connect still returns an object, so the pointer test alone would not notice it.
    if (!connection || xcb_connection_has_error(connection.get()))
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    if (!screen)
        return std::nullopt;
    // Monitors came with RandR 1.5.
    const std::unique_ptr<xcb_randr_query_version_reply_t, decltype(&std::free)> version(
        xcb_randr_query_version_reply(connection.get(), xcb_randr_query_version(connection.get(), 1, 5), nullptr),
        std::free);
    // 1.4 is refused; 1.5 and any higher major version pass.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return std::nullopt;
    const std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> monitors(
        xcb_randr_get_monitors_reply(connection.get(), xcb_randr_get_monitors(connection.get(), screen->root, 1), nullptr),
        std::free);
    // Two or more monitors give nothing, even if one is flagged primary.
    if (!monitors || xcb_randr_get_monitors_monitors_length(monitors.get()) != 1)
        return std::nullopt;
    const xcb_randr_monitor_info_t* monitor = xcb_randr_get_monitors_monitors_iterator(monitors.get()).data;
    if (!monitor || monitor->width == 0 || monitor->height == 0)
        return std::nullopt;
    return PixelSize{monitor->width, monitor->height};
}

}  // namespace kelvo

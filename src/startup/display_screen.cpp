/*
 * Reads monitor sizes and the logical resolution over an X connection opened and dropped within
 * each call. The public readers of the display take the same path: check the environment, connect,
 * take the root screen, ask RandR for its monitors, and reduce the reply to a size. A step that
 * fails gives an empty value rather than an error, so callers learn only that nothing could be
 * read. The connection and the replies sit in unique_ptrs that carry their release function, so
 * early returns leak nothing.
 */
#include "startup/display_screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace kelvo {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset, so an empty WAYLAND_DISPLAY does not
    // rule X out.
    return value && *value;
}

// Where Qt would not use the X display, its answer is not the screen's.
bool onXDisplay()
{
    if (!set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The prefix test also accepts "xcb" followed by options, while a list such as "wayland;xcb"
    // is refused because xcb is not its first choice.
    return !platform || !*platform || std::string_view(platform).starts_with("xcb");
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

// A connection to the X display Qt would draw on; none where it would not.
Connection connectToDisplay()
{
    if (!onXDisplay())
        return Connection(nullptr, xcb_disconnect);
    Connection connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    // xcb_connect hands back an object even when connecting fails, so the error query is what
    // detects failure.
    if (!connection || xcb_connection_has_error(connection.get()))
        return Connection(nullptr, xcb_disconnect);
    return connection;
}

const xcb_screen_t* rootScreen(xcb_connection_t* connection)
{
    // This is the first screen of the setup, whatever screen number DISPLAY names. The pointer
    // leads into data the connection owns and must not outlive it.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The display's monitors; none without RandR 1.5, where monitors came in.
ReplyOf<xcb_randr_get_monitors_reply_t> monitorsOf(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const ReplyOf<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr), std::free);
    // The minor number counts only under major 1: 1.4 is refused, 1.5 and 2.0 pass.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return ReplyOf<xcb_randr_get_monitors_reply_t>(nullptr, std::free);
    return ReplyOf<xcb_randr_get_monitors_reply_t>(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr), std::free);
}

std::optional<PixelSize> sizeOf(const xcb_randr_monitor_info_t& monitor)
{
    if (monitor.width == 0 || monitor.height == 0)
        return std::nullopt;
    return PixelSize{monitor.width, monitor.height};
}

// The monitor flagged primary, or the only one.
std::optional<PixelSize> primaryMonitorOf(const xcb_randr_get_monitors_reply_t& monitors)
{
    const int count = xcb_randr_get_monitors_monitors_length(&monitors);
    for (auto it = xcb_randr_get_monitors_monitors_iterator(&monitors); it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        // A lone monitor is taken even without the flag; with two monitors and no flag the loop
        // runs out and gives none.
        if (it.data->primary || count == 1)
            return sizeOf(*it.data);
    }
    return std::nullopt;
}

// "Xft.dpi" of the resources the desktop put on the root window.
std::optional<double> logicalDpiOf(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    // The length is counted in units of four bytes, so 1 << 20 allows up to 4 MiB. A missing
    // property comes back with format 0, which the next test turns away.
    const ReplyOf<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                                                1 << 20),
                               nullptr),
        std::free);
    if (!property || property->format != 8)
        return std::nullopt;
    const std::string_view resources(static_cast<const char*>(xcb_get_property_value(property.get())),
                                     static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
    return logicalDpiInResources(resources);
}

}  // namespace

std::optional<double> logicalDpiInResources(std::string_view resources)
{
    constexpr std::string_view name = "Xft.dpi:";
    while (!resources.empty()) {
        // The last line may lack a newline: find then gives npos, cut here to the remaining size,
        // and the clamp below keeps the removal within the text. "Xft.dpi:\t96\n" gives end 11,
        // loses its name and tab, and yields 96.
        const std::size_t end = std::min(resources.find('\n'), resources.size());
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(std::min(end + 1, resources.size()));
        if (!line.starts_with(name))
            continue;
        line.remove_prefix(name.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        double dpi = 0;
        // from_chars skips no leading blanks, hence the loop above, and ignores the locale. It
        // accepts "inf" and "nan", which the next test refuses.
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        if (error == std::errc() && std::isfinite(dpi) && dpi > 0)
            return dpi;
        // The first line with the name decides; a bad value there ends the search.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<PixelSize> soleMonitorPixelsBeforeWindows()
{
    const Connection connection = connectToDisplay();
    const xcb_screen_t* screen = connection ? rootScreen(connection.get()) : nullptr;
    if (!screen)
        return std::nullopt;
    const auto monitors = monitorsOf(connection.get(), *screen);
    if (!monitors || xcb_randr_get_monitors_monitors_length(monitors.get()) != 1)
        return std::nullopt;
    const xcb_randr_monitor_info_t* monitor = xcb_randr_get_monitors_monitors_iterator(monitors.get()).data;
    return monitor ? sizeOf(*monitor) : std::nullopt;
}

ScreenBeforeWindows screenBeforeWindows()
{
    const Connection connection = connectToDisplay();
    const xcb_screen_t* screen = connection ? rootScreen(connection.get()) : nullptr;
    if (!screen)
        return {};
    const auto monitors = monitorsOf(connection.get(), *screen);
    // The two values are independent: without RandR 1.5 the resolution is still read.
    return {monitors ? primaryMonitorOf(*monitors) : std::nullopt, logicalDpiOf(connection.get(), *screen)};
}

}  // namespace kelvo

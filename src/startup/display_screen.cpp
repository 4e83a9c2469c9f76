/*
 * Asks the X server over short-lived xcb connections for monitor sizes, work area, logical
 * resolution and window frame. Each function that reads the display for a caller opens its own
 * connection through connectToDisplay and closes it on return, so they share no state and may be
 * called in any order. The helpers beneath them turn a failed request into a null or empty value,
 * which ends as none in the result. logicalDpiInResources and workAreaOfMonitor work on plain
 * values and need no display.
 */
#include "startup/display_screen.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace kelvo {

namespace {

// A variable set to an empty string counts as not set.
bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Where Qt would not use the X display, its answer is not the screen's.
bool onXDisplay()
{
    if (!set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The value may carry options or a list, so its start decides: "xcb" and "xcb;wayland" pass,
    // "wayland;xcb" does not.
    return !platform || !*platform || std::string_view(platform).starts_with("xcb");
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
// xcb hands out replies as malloc memory, so they are released with free, not delete.
template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

// A connection to the X display Qt would draw on; none where it would not.
Connection connectToDisplay()
{
    if (!onXDisplay())
        return Connection(nullptr, xcb_disconnect);
    // xcb_connect returns an object even when connecting fails, so the error state must be checked
    // too; that object still needs xcb_disconnect, which the deleter does.
    Connection connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()))
        return Connection(nullptr, xcb_disconnect);
    return connection;
}

// The first screen the server lists. The pointer leads into setup data owned by the connection, so
// it must not be used after the connection closes.
const xcb_screen_t* rootScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The display's monitors; none without RandR 1.5, where monitors came in.
ReplyOf<xcb_randr_get_monitors_reply_t> monitorsOf(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const ReplyOf<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr), std::free);
    // Major and minor are compared as a pair: 1.4 is turned away, 1.5 and 2.0 pass.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return ReplyOf<xcb_randr_get_monitors_reply_t>(nullptr, std::free);
    // The final 1 asks for active monitors only, so a monitor that is switched off is not counted.
    return ReplyOf<xcb_randr_get_monitors_reply_t>(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr), std::free);
}

// A monitor with a zero side counts as one whose size is unknown.
std::optional<PixelSize> sizeOf(const xcb_randr_monitor_info_t& monitor)
{
    if (monitor.width == 0 || monitor.height == 0)
        return std::nullopt;
    return PixelSize{monitor.width, monitor.height};
}

// The monitor flagged primary, or the only one.
const xcb_randr_monitor_info_t* primaryMonitorOf(const xcb_randr_get_monitors_reply_t& monitors)
{
    // A lone monitor is taken even without the flag; with two or more and no flag the result is
    // null. The pointer leads into the reply, which must stay alive while it is used.
    const int count = xcb_randr_get_monitors_monitors_length(&monitors);
    for (auto it = xcb_randr_get_monitors_monitors_iterator(&monitors); it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        if (it.data->primary || count == 1)
            return it.data;
    }
    return nullptr;
}

// The 0 lets the server create an atom it does not know yet, so none comes back only when the
// request fails. Having an atom therefore does not show that the window manager supports the name;
// windowManagerOffers checks that.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const ReplyOf<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr),
        std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit values of a window; empty where it is not set.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type = XCB_ATOM_CARDINAL)
{
    if (property == XCB_ATOM_NONE)
        return {};
    // The limit counts 32-bit units, so at most 4096 values are read. A property of another type
    // comes back without a value and ends as an empty list.
    const ReplyOf<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr),
        std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make four values. They are copied because the reply is
    // freed on return.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// _NET_WORKAREA of the current desktop: x, y, width and height on the root window.
std::optional<PixelRect> currentWorkArea(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const std::vector<std::uint32_t> areas = cardinals(connection, screen.root, atomNamed(connection, "_NET_WORKAREA"));
    const std::vector<std::uint32_t> current =
        cardinals(connection, screen.root, atomNamed(connection, "_NET_CURRENT_DESKTOP"));
    const std::size_t desktop = current.empty() ? 0 : current.front();
    // The list holds four values per desktop. Desktop 1 uses values 4 to 7, so at least 8 must be
    // present. An unset current desktop is read as desktop 0.
    if (areas.size() < 4 * (desktop + 1))
        return std::nullopt;
    const std::uint32_t* area = areas.data() + 4 * desktop;
    return PixelRect{int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

bool windowManagerOffers(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_atom_t feature)
{
    // This property is a list of atoms, so its type must be named; with the default type the
    // server would return no values.
    const std::vector<std::uint32_t> supported =
        cardinals(connection, screen.root, atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return feature != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// The frame extents once the window has them: left, right, top, bottom.
std::optional<WindowFrame> frameExtentsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const std::vector<std::uint32_t> values = cardinals(connection, window, extents);
    if (values.size() != 4)
        return std::nullopt;
    return WindowFrame{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

// "Xft.dpi" of the resources the desktop put on the root window.
std::optional<double> logicalDpiOf(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    // The limit again counts 4-byte units, so up to 4 MiB of text is read. Format 8 marks a
    // property made of bytes.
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

// The first line that starts with the name decides: "Xft.dpi: 144" gives 144, while "Xft.dpi: abc"
// gives none even if a later line holds a number.
std::optional<double> logicalDpiInResources(std::string_view resources)
{
    constexpr std::string_view name = "Xft.dpi:";
    while (!resources.empty()) {
        // Without a final newline find returns npos, and min turns that into the rest of the text.
        // The second min keeps the step past the newline from exceeding what is left.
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
        // accepts "inf" and "nan", which the finite check rejects.
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        if (error == std::errc() && std::isfinite(dpi) && dpi > 0)
            return dpi;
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
    ScreenBeforeWindows read;
    // Read before the monitors because it does not need RandR: it is returned even when no primary
    // monitor is found.
    read.logicalDpi = logicalDpiOf(connection.get(), *screen);
    const auto monitors = monitorsOf(connection.get(), *screen);
    const xcb_randr_monitor_info_t* primary = monitors ? primaryMonitorOf(*monitors) : nullptr;
    if (!primary)
        return read;
    read.primaryMonitor = sizeOf(*primary);
    if (const std::optional<PixelRect> area = currentWorkArea(connection.get(), *screen); area && read.primaryMonitor)
        read.workArea = workAreaOfMonitor(PixelRect{primary->x, primary->y, primary->width, primary->height}, *area);
    return read;
}

// Intersects the two rectangles by their edges. A 1920x1080 monitor at (1920, 0) and a work area
// of 3840x1053 at (0, 27) overlap from 1920 to 3840 and from 27 to 1080, which gives 1920x1053.
// Rectangles that merely touch give none.
std::optional<PixelSize> workAreaOfMonitor(PixelRect monitor, PixelRect workArea)
{
    const int left = std::max(monitor.x, workArea.x);
    const int top = std::max(monitor.y, workArea.y);
    const int right = std::min(monitor.x + monitor.width, workArea.x + workArea.width);
    const int bottom = std::min(monitor.y + monitor.height, workArea.y + workArea.height);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return PixelSize{right - left, bottom - top};
}

// Creates a hidden window, sends the window manager the question about it, then waits for the
// extents property to change on that window. The window is destroyed whether or not an answer
// came.
std::optional<WindowFrame> windowFrameBeforeWindows(PixelSize client)
{
    const Connection connection = connectToDisplay();
    xcb_connection_t* const c = connection.get();
    const xcb_screen_t* screen = c ? rootScreen(c) : nullptr;
    if (!screen || client.width <= 0 || client.height <= 0)
        return std::nullopt;
    const xcb_atom_t request = atomNamed(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(c, "_NET_FRAME_EXTENTS");
    if (!windowManagerOffers(c, *screen, request) || extents == XCB_ATOM_NONE)
        return std::nullopt;

    // A window like the program's: its client size, fixed, never mapped.
    const xcb_window_t window = xcb_generate_id(c);
    // Property changes are selected as the window is created, before the question goes out, so the
    // answer cannot arrive unnoticed.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, std::uint16_t(client.width),
                      std::uint16_t(client.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_EVENT_MASK, &events);
    // The two flags declare the minimum and maximum size in the hints as valid. Setting both to
    // the client size marks the window as not resizable, which can affect the frame it is given.
    constexpr std::uint32_t minimumAndMaximumSize = 16 | 32;
    std::uint32_t sizeHints[18] = {minimumAndMaximumSize};
    sizeHints[5] = sizeHints[7] = std::uint32_t(client.width);
    sizeHints[6] = sizeHints[8] = std::uint32_t(client.height);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        sizeHints);

    xcb_client_message_event_t question{};
    question.response_type = XCB_CLIENT_MESSAGE;
    question.format = 32;
    question.window = window;
    question.type = request;
    // The event goes to the root window with the substructure masks, which is how a client's
    // message reaches the window manager.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&question));
    // xcb buffers requests; without the flush the question could stay unsent while the loop waits
    // for its answer.
    xcb_flush(c);

    std::optional<WindowFrame> frame;
    // Fixed once before the loop, so unrelated events cannot lengthen the wait: each poll gets
    // just the time that remains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!frame && !xcb_connection_has_error(c)) {
        bool answered = false;
        // Empties the queue before waiting, since poll watches the socket and would not wake for
        // events xcb has already read from it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit marks events sent by another client and is masked off before the type is
            // compared.
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                answered = answered || (changed->window == window && changed->atom == extents);
            }
            std::free(event);
        }
        if (answered) {
            frame = frameExtentsOf(c, window, extents);
            break;
        }
        // Rounds down to whole milliseconds, so less than one left ends the wait with no frame.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&wait, 1, int(left.count()));
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return frame;
}

}  // namespace kelvo

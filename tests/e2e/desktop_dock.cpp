/*
 * Puts a top-edge dock window on an X display over raw xcb and reads back what the window manager
 * publishes in reply. The dock lives on the connection its object holds, since the server destroys
 * a client's windows when its connection closes. The two readers share nothing with it: each call
 * opens a short connection of its own through one property helper. They take the values as they
 * stand at that moment, without waiting for the window manager.
 */
#include "e2e/desktop_dock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace kelvo::e2e {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create a name it has not seen, so a null reply means a failed request,
    // not an unknown name.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> cardinals(const std::string& display, std::uint32_t window, const char* property)
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(display.c_str(), nullptr),
                                                                   xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return {};
    // Window 0 stands for the root of the display's first screen.
    if (window == 0)
        window = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c.get(), xcb_get_property(c.get(), 0, window, atom(c.get(), property), XCB_ATOM_CARDINAL, 0, 64), nullptr),
        std::free);
    // A property that is not set comes back with format 0 and ends here as an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes give 4 values. They are copied out before the reply is
    // freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace

DesktopDock::DesktopDock(const std::string& display, int width, int height)
{
    connection_ = xcb_connect(display.c_str(), nullptr);
    // window_ stays 0 and shown_ false here, but the failed connection still has to be released by
    // the destructor.
    if (xcb_connection_has_error(connection_))
        return;
    xcb_connection_t* c = connection_;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t dock = xcb_generate_id(c);
    const std::uint32_t background = 0x303030;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, dock, screen->root, 0, 0, std::uint16_t(width), std::uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    const xcb_atom_t dockType = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    // The type and struts are set before the map request, so they are already there when the
    // window manager handles it.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dockType);
    // left, right, top, bottom, then the start and end of each edge's span.
    const std::uint32_t strut[12] = {0, 0, std::uint32_t(height), 0, 0, 0, 0, 0, 0, std::uint32_t(width - 1), 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    // Placed where it says, at the top left (a user-given position the window manager keeps).
    constexpr std::uint32_t userPosition = 1, userSize = 2;
    std::uint32_t sizeHints[18] = {userPosition | userSize, 0, 0, std::uint32_t(width), std::uint32_t(height)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        sizeHints);
    xcb_map_window(c, dock);
    window_ = dock;
    shown_ = xcb_flush(c) > 0 && !xcb_connection_has_error(c);
}

void DesktopDock::mapAgain()
{
    if (!shown_)
        return;
    // Mapping a window that is already mapped does nothing, so it is unmapped first.
    xcb_unmap_window(connection_, window_);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
}

DesktopDock::~DesktopDock()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::optional<WorkAreaRect> publishedWorkArea(const std::string& display)
{
    const std::vector<std::uint32_t> area = cardinals(display, 0, "_NET_WORKAREA");
    // The property holds four values for each desktop; the first four are used.
    if (area.size() < 4)
        return std::nullopt;
    return WorkAreaRect{int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

std::optional<FrameExtents> frameExtents(const std::string& display, const std::string& window)
{
    // The id is read as decimal text; stoul throws when it does not begin with a number.
    const std::vector<std::uint32_t> values =
        cardinals(display, std::uint32_t(std::stoul(window)), "_NET_FRAME_EXTENTS");
    if (values.size() != 4)
        return std::nullopt;
    return FrameExtents{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

}  // namespace kelvo::e2e

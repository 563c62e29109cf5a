/*
 * Talks to the X server through Qt's own XCB connection. ServerFrameOf reads the window's size,
 * its origin on the root window and its _NET_FRAME_EXTENTS; RequestClientRect sends a configure
 * request. Both start from X11Of, which gives no connection off X11, for a window without a native
 * id, or on a broken connection. ReplyPtr frees each reply XCB allocated.
 */
#include "controls/WindowFrameX11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zel::detail {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
};

Connection X11Of(const QWidget& window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    // internalWinId, not winId: a window not yet created is not created here.
    const auto id = static_cast<xcb_window_t>(window.window()->internalWinId());
    if (!connection || id == XCB_WINDOW_NONE || xcb_connection_has_error(connection))
        return {};
    return {connection, id};
}

} // namespace

std::optional<ServerWindowFrame> ServerFrameOf(const QWidget& window)
{
    const auto [c, id] = X11Of(window);
    if (!c)
        return std::nullopt;
    constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
    // The atom and geometry requests are both sent before either reply is awaited, so they share
    // one round trip.
    const auto atomCookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kExtents)), kExtents);
    const auto geometryCookie = xcb_get_geometry(c, id);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, atomCookie, nullptr));
    if (!geometry || !atom)
        return std::nullopt;
    // Geometry's x and y are relative to the parent, which a window manager's frame may be, so the
    // origin is asked of the server in root coordinates.
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    ServerWindowFrame frame;
    frame.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Only four 32-bit values are accepted; any other reply leaves extents empty.
    if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16) {
        // QMargins takes left, top, right, bottom, so the order is swapped: extents 1, 2, 30, 4
        // become margins 1, 30, 2, 4.
        const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
        // left, right, top, bottom
        frame.extents = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                                 static_cast<int>(value[1]), static_cast<int>(value[3]));
    }
    return frame;
}

bool RequestClientRect(const QWidget& window, const QRect& client)
{
    const auto [c, id] = X11Of(window);
    if (!c)
        return false;
    const uint32_t values[] = {static_cast<uint32_t>(client.x()), static_cast<uint32_t>(client.y()),
                               static_cast<uint32_t>(client.width()), static_cast<uint32_t>(client.height())};
    xcb_configure_window(c, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // Without the flush the request could stay in XCB's buffer until Qt's next write.
    xcb_flush(c);
    return true;
}

} // namespace zel::detail

// A connection of a test process to its own X server, for measuring
// windows from outside the program that shows them: the stacking order, the
// window manager's frames, geometry, focus and pixels. The windows it
// creates stand for other applications and vanish with the connection.
#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zeltest {

// One window of another application, as this process creates it.
struct OtherWindow {
    std::string title;   // empty: untitled
    bool withPid = true; // _NET_WM_PID of this process
    bool mapped = true;
};

struct FreeWithStd {
    void operator()(void* block) const { std::free(block); }
};

inline bool Contains(const std::vector<xcb_window_t>& windows, xcb_window_t window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// A connection of this process to the test's X server; the windows it
// creates vanish with it.
class XClient {
public:
    explicit XClient(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr), xcb_disconnect)
    {
        if (xcb_connection_has_error(m_connection.get()))
            throw std::runtime_error("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
        m_wmPid = InternAtom("_NET_WM_PID");
    }

    xcb_window_t Create(const OtherWindow& spec)
    {
        xcb_connection_t* const c = m_connection.get();
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_root, 10, 10, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (!spec.title.empty())
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<uint32_t>(spec.title.size()), spec.title.data());
        if (spec.withPid) {
            const uint32_t pid = static_cast<uint32_t>(getpid());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_wmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        if (spec.mapped)
            xcb_map_window(c, window);
        Focus(); // a round trip: the server has done all of the above
        return window;
    }

    // Under a window manager: created, and taken over by the manager.
    xcb_window_t CreateManaged(const OtherWindow& spec)
    {
        const xcb_window_t window = Create(spec);
        if (!WaitUntil([&] { return Contains(ManagedWindows(), window); }))
            throw std::runtime_error("the window manager did not take over window " + std::to_string(window));
        return window;
    }

    // Where the window, or the frame around it, lies among the children of the
    // root window, counted from the bottom; -1 when it is not found.
    int StackPosition(xcb_window_t window) const
    {
        xcb_connection_t* const c = m_connection.get();
        for (;;) {
            const std::unique_ptr<xcb_query_tree_reply_t, FreeWithStd> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
            if (!tree)
                return -1;
            if (tree->parent == m_root)
                break;
            window = tree->parent;
        }
        const auto stack = Stack();
        const auto at = std::find(stack.begin(), stack.end(), window);
        return at == stack.end() ? -1 : static_cast<int>(at - stack.begin());
    }

    // The window's outermost ancestor below the root: the window manager's
    // frame around it, or the window itself when nothing frames it.
    xcb_window_t TopLevel(xcb_window_t window) const
    {
        xcb_connection_t* const c = m_connection.get();
        for (;;) {
            const std::unique_ptr<xcb_query_tree_reply_t, FreeWithStd> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
            if (!tree || tree->parent == m_root || tree->parent == XCB_WINDOW_NONE)
                return window;
            window = tree->parent;
        }
    }

    // What the operator sees of the window: its frame included, on the root.
    QRect OuterFrame(xcb_window_t window) const { return Geometry(TopLevel(window)); }

    // Asks the window manager to resize the window, as a pager or a user's
    // drag does (_NET_MOVERESIZE_WINDOW); the manager decides.
    void RequestResize(xcb_window_t window, int width, int height)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = InternAtom("_NET_MOVERESIZE_WINDOW");
        // Gravity from the window, width and height given, source: a pager.
        message.data.data32[0] = (1u << 10) | (1u << 11) | (2u << 12);
        message.data.data32[3] = static_cast<uint32_t>(width);
        message.data.data32[4] = static_cast<uint32_t>(height);
        xcb_send_event(m_connection.get(), 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        Focus();  // a round trip: the request has reached the server
    }

    // Whether some client (a window manager) holds the redirection of the
    // root window's children, which only one client can hold at a time.
    bool ChildrenRedirected() const
    {
        xcb_connection_t* const c = m_connection.get();
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const std::unique_ptr<xcb_generic_error_t, FreeWithStd> refused(xcb_request_check(
            c, xcb_change_window_attributes_checked(c, m_root, XCB_CW_EVENT_MASK, &redirect)));
        if (refused)
            return true;
        const uint32_t none = 0;  // it was free: give it back
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &none);
        xcb_flush(c);
        return false;
    }

    bool WindowManagerRuns() const { return !RootWindows("_NET_SUPPORTING_WM_CHECK").empty(); }
    // The windows the window manager manages; the order is its own business.
    std::vector<xcb_window_t> ManagedWindows() const { return RootWindows("_NET_CLIENT_LIST_STACKING"); }
    xcb_window_t ActiveWindow() const
    {
        const auto active = RootWindows("_NET_ACTIVE_WINDOW");
        return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
    }

    // Polls: the window manager answers requests in its own time.
    template <class Condition>
    static bool WaitUntil(Condition condition, int milliseconds = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The children of the root window, bottom to top.
    std::vector<xcb_window_t> Stack() const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_query_tree_reply_t, FreeWithStd> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, m_root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    // Mapped, with every ancestor mapped too.
    bool Viewable(xcb_window_t window) const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_get_window_attributes_reply_t, FreeWithStd> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The window's rectangle on the root window, its border left out; empty
    // when the window is gone.
    QRect Geometry(xcb_window_t window) const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_get_geometry_reply_t, FreeWithStd> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        const std::unique_ptr<xcb_translate_coordinates_reply_t, FreeWithStd> origin(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return {};
        return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    }

    QRect Screen() const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data;
        return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    }

    // The colours (0xRRGGBB) the window shows in `area` (window coordinates),
    // row by row; empty when the server refuses. The test's Xvfb has a 24-bit
    // true-colour screen, so each pixel comes as four bytes in this machine's
    // order, red in the third.
    std::vector<uint32_t> Colours(xcb_window_t window, const QRect& area) const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_get_image_reply_t, FreeWithStd> image(xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(area.x()),
                          static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                          static_cast<uint16_t>(area.height()), ~0u),
            nullptr));
        const size_t count = static_cast<size_t>(area.width()) * static_cast<size_t>(area.height());
        if (!image || image->depth != 24 || static_cast<size_t>(xcb_get_image_data_length(image.get())) != 4 * count)
            return {};
        std::vector<uint32_t> colours(count);
        std::memcpy(colours.data(), xcb_get_image_data(image.get()), 4 * count);
        for (uint32_t& colour : colours)
            colour &= 0xFFFFFF;
        return colours;
    }

    xcb_window_t Focus() const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_get_input_focus_reply_t, FreeWithStd> focus(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    }

private:
    std::vector<xcb_window_t> RootWindows(const char* property) const
    {
        xcb_connection_t* const c = m_connection.get();
        const auto cookie = xcb_get_property(c, 0, m_root, InternAtom(property), XCB_ATOM_WINDOW, 0, 4096);
        const std::unique_ptr<xcb_get_property_reply_t, FreeWithStd> reply(xcb_get_property_reply(c, cookie, nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
    }

    xcb_atom_t InternAtom(const char* name) const
    {
        xcb_connection_t* const c = m_connection.get();
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeWithStd> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_wmPid = XCB_ATOM_NONE;
};

} // namespace zeltest

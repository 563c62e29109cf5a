#include "modSendToBackX11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zel::detail {
namespace {

struct FreeWithStd {
    void operator()(void* block) const { std::free(block); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeWithStd>;

// The reply to a request, or null; an error is dropped instead of reaching
// the application's event queue.
template <class ReplyFunction, class Cookie>
auto Answer(xcb_connection_t* connection, ReplyFunction replyFunction, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    using Reply = std::remove_pointer_t<decltype(replyFunction(connection, cookie, &error))>;
    ReplyPtr<Reply> reply(replyFunction(connection, cookie, &error));
    std::free(error);
    return reply;
}

// EWMH "source indication" of a request made on the user's behalf, as a pager
// makes it; window managers honour it without focus-stealing checks.
constexpr uint32_t kSourcePager = 2;
// More windows than any desktop shows; the server returns only what there is.
constexpr uint32_t kMaxListedWindows = 1u << 20;

// What one X connection sees of the desktop and asks of it. Every request is
// checked and its error dropped, so a window that vanishes meanwhile only
// makes a query come back empty.
class X11Desktop {
public:
    X11Desktop(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection)
        , m_root(root)
        , m_supportingWmCheck(Atom("_NET_SUPPORTING_WM_CHECK"))
        , m_clientListStacking(Atom("_NET_CLIENT_LIST_STACKING"))
        , m_supported(Atom("_NET_SUPPORTED"))
        , m_restackWindow(Atom("_NET_RESTACK_WINDOW"))
        , m_activeWindow(Atom("_NET_ACTIVE_WINDOW"))
        , m_wmPid(Atom("_NET_WM_PID"))
        , m_wmName(Atom("_NET_WM_NAME"))
    {
    }

    // A window manager that follows EWMH names a check window that names
    // itself; a stale property left by one that died fails that test.
    bool WindowManagerRuns() const
    {
        const auto check = WindowList(m_root, m_supportingWmCheck);
        if (check.empty() || WindowList(check.front(), m_supportingWmCheck) != std::vector{check.front()})
            return false;
        return Property(m_root, m_clientListStacking, XCB_ATOM_WINDOW, 0) != nullptr;
    }

    // Bottom to top, as the server stacks them.
    std::vector<xcb_window_t> ChildrenOfRoot() const
    {
        const auto tree = Answer(m_connection, xcb_query_tree_reply, xcb_query_tree(m_connection, m_root));
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    // The window manager's windows in the order the server stacks their
    // frames, bottom to top: jwm, for one, writes _NET_CLIENT_LIST_STACKING
    // top to bottom. Windows whose frame is not found go on top.
    std::vector<xcb_window_t> ManagedWindowsBottomToTop() const
    {
        const auto frames = ChildrenOfRoot();
        std::vector<std::pair<size_t, xcb_window_t>> placed;
        for (const xcb_window_t client : WindowList(m_root, m_clientListStacking)) {
            const auto frame = std::find(frames.begin(), frames.end(), ChildOfRootAbove(client));
            placed.emplace_back(static_cast<size_t>(frame - frames.begin()), client);
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        std::vector<xcb_window_t> windows;
        for (const auto& [position, client] : placed)
            windows.push_back(client);
        return windows;
    }

    // A window without a process id counts as another process's.
    std::optional<uint32_t> ProcessOf(xcb_window_t window) const
    {
        const auto pid = Cardinals(window, m_wmPid, XCB_ATOM_CARDINAL, 1);
        return pid.empty() ? std::nullopt : std::optional(pid.front());
    }

    bool HasTitle(xcb_window_t window) const
    {
        // Only whether the title is empty matters, so one unit of it is enough.
        auto title = Property(window, m_wmName, XCB_GET_PROPERTY_TYPE_ANY, 1);
        if (!title)
            title = Property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1);
        return title && xcb_get_property_value_length(title.get()) > 0;
    }

    bool IsViewable(xcb_window_t window) const
    {
        const auto attributes =
            Answer(m_connection, xcb_get_window_attributes_reply, xcb_get_window_attributes(m_connection, window));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Stack mode Below without a sibling: below every other window. A window
    // manager turns the request into its own restacking.
    void Lower(xcb_window_t window) const
    {
        const uint32_t stackMode = XCB_STACK_MODE_BELOW;
        Check(xcb_configure_window_checked(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode));
    }

    void LowerThroughWindowManager(xcb_window_t window) const
    {
        if (WindowManagerSupports(m_restackWindow))
            SendRootMessage(window, m_restackWindow, {kSourcePager, XCB_WINDOW_NONE, XCB_STACK_MODE_BELOW});
        else
            Lower(window);
    }

    void Focus(xcb_window_t window) const
    {
        Check(xcb_set_input_focus_checked(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
    }

    // `window` is the requesting application's active window.
    void ActivateThroughWindowManager(xcb_window_t target, xcb_window_t window) const
    {
        SendRootMessage(target, m_activeWindow, {kSourcePager, XCB_CURRENT_TIME, window});
    }

private:
    // An atom nobody has interned yet is XCB_ATOM_NONE: no window carries it.
    xcb_atom_t Atom(const char* name) const
    {
        const auto cookie = xcb_intern_atom(m_connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
        const auto reply = Answer(m_connection, xcb_intern_atom_reply, cookie);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void Check(xcb_void_cookie_t cookie) const { std::free(xcb_request_check(m_connection, cookie)); }

    // The property, or null when the window lacks it.
    ReplyPtr<xcb_get_property_reply_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                uint32_t longs) const
    {
        if (property == XCB_ATOM_NONE)
            return nullptr;
        const auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, longs);
        auto reply = Answer(m_connection, xcb_get_property_reply, cookie);
        if (!reply || reply->type == XCB_ATOM_NONE)
            return nullptr;
        return reply;
    }

    std::vector<uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                    uint32_t count) const
    {
        const auto reply = Property(window, property, type, count);
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        const auto count32 = static_cast<size_t>(std::max(0, xcb_get_property_value_length(reply.get()))) / 4;
        return {values, values + count32};
    }

    std::vector<xcb_window_t> WindowList(xcb_window_t window, xcb_atom_t property) const
    {
        return Cardinals(window, property, XCB_ATOM_WINDOW, kMaxListedWindows);
    }

    bool WindowManagerSupports(xcb_atom_t feature) const
    {
        const auto supported = Cardinals(m_root, m_supported, XCB_ATOM_ATOM, kMaxListedWindows);
        return feature != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), feature) != supported.end();
    }

    // The window itself when the root is its parent, else its ancestor that is
    // a child of the root (a window manager's frame); none on failure.
    xcb_window_t ChildOfRootAbove(xcb_window_t window) const
    {
        constexpr int kMaxDepth = 16; // frames nest a few levels at most
        for (int depth = 0; depth < kMaxDepth; ++depth) {
            const auto tree = Answer(m_connection, xcb_query_tree_reply, xcb_query_tree(m_connection, window));
            if (!tree || tree->parent == XCB_WINDOW_NONE)
                return XCB_WINDOW_NONE;
            if (tree->parent == m_root)
                return window;
            window = tree->parent;
        }
        return XCB_WINDOW_NONE;
    }

    void SendRootMessage(xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 5>& data) const
    {
        if (type == XCB_ATOM_NONE)
            return;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        std::copy(data.begin(), data.end(), message.data.data32);
        Check(xcb_send_event_checked(m_connection, 0, m_root,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                     reinterpret_cast<const char*>(&message)));
    }

    xcb_connection_t* const m_connection;
    const xcb_window_t m_root;
    const xcb_atom_t m_supportingWmCheck;
    const xcb_atom_t m_clientListStacking;
    const xcb_atom_t m_supported;
    const xcb_atom_t m_restackWindow;
    const xcb_atom_t m_activeWindow;
    const xcb_atom_t m_wmPid;
    const xcb_atom_t m_wmName;
};

// The first window below `window` in the bottom-to-top `stack` that another
// process owns, that has a title and that is visible; none if there is none.
xcb_window_t TargetBelow(const X11Desktop& desktop, xcb_window_t window, const std::vector<xcb_window_t>& stack)
{
    const auto self = std::find(stack.rbegin(), stack.rend(), window);
    const uint32_t ownProcess = static_cast<uint32_t>(getpid());
    for (auto below = self == stack.rend() ? self : std::next(self); below != stack.rend(); ++below) {
        if (desktop.ProcessOf(*below) == ownProcess)
            continue;
        if (desktop.HasTitle(*below) && desktop.IsViewable(*below))
            return *below;
    }
    return XCB_WINDOW_NONE;
}

// The target is chosen before the window moves, from the windows then below it.
void SendToBottom(const X11Desktop& desktop, xcb_window_t window)
{
    if (desktop.WindowManagerRuns()) {
        const xcb_window_t target = TargetBelow(desktop, window, desktop.ManagedWindowsBottomToTop());
        desktop.LowerThroughWindowManager(window);
        if (target != XCB_WINDOW_NONE)
            desktop.ActivateThroughWindowManager(target, window);
    } else {
        const xcb_window_t target = TargetBelow(desktop, window, desktop.ChildrenOfRoot());
        desktop.Lower(window);
        if (target != XCB_WINDOW_NONE)
            desktop.Focus(target);
    }
}

} // namespace

bool SendToBottomOnX11(QWidget& window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    // internalWinId, not winId: a window not yet created is not created here.
    const auto id = static_cast<xcb_window_t>(window.window()->internalWinId());
    if (!connection || id == XCB_WINDOW_NONE)
        return false;
    if (xcb_connection_has_error(connection))
        return true;
    const auto geometry = Answer(connection, xcb_get_geometry_reply, xcb_get_geometry(connection, id));
    if (geometry)
        SendToBottom(X11Desktop(connection, geometry->root), id);
    return true;
}

} // namespace zel::detail

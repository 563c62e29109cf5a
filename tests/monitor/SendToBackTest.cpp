// Sending the monitor window to the back, on a private X server with and
// without a window manager: the monitor's process (SendToBackProbe) lowers its
// window, or shows the real monitor window whose title panel is clicked, while
// this process owns the other applications' windows and reads the stacking
// order, the focus and the pixels on the screen afterwards.
#include "MonitorFixture.h"

#include "monitor/modSendToBack.h"
#include "support/TestSupport.h"
#include "support/XvfbServer.h"

#include <QProcess>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// One window of another application, as this process creates it.
struct OtherWindow {
    std::string title;   // empty: untitled
    bool withPid = true; // _NET_WM_PID of this process
    bool mapped = true;
};

struct FreeWithStd {
    void operator()(void* block) const { std::free(block); }
};

bool Contains(const std::vector<xcb_window_t>& windows, xcb_window_t window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The colour most of the pixels have; 0 when there are none.
uint32_t MostCommon(const std::vector<uint32_t>& colours)
{
    std::map<uint32_t, size_t> counts;
    for (const uint32_t colour : colours)
        ++counts[colour];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           "," + std::to_string(rect.y());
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
    static bool WaitUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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

// The monitor's process on the X server; killed when the object goes away.
// It inherits this process's environment, the settings store included.
class MonitorProcess {
public:
    // A plain window titled "monitor" stands for the monitor window.
    MonitorProcess(const std::string& display, bool ownWindowBelow)
        : MonitorProcess(display, ownWindowBelow ? QStringList{"--own-below"} : QStringList{})
    {
    }

    // The real monitor window, shown by a run of `settingsFile`.
    MonitorProcess(const std::string& display, const std::string& monitorKey, const std::string& userKey,
                   const std::string& settingsFile)
        : MonitorProcess(display, {"--monitor", QString::fromStdString(monitorKey), QString::fromStdString(userKey),
                                   QString::fromStdString(settingsFile)})
    {
        const QStringList title = ReadLine().split(' ');
        if (title.size() != 5 || title[0] != "title")
            throw std::runtime_error("the monitor process did not tell where the title panel is: " + Errors());
        m_titlePanel = QRect(title[1].toInt(), title[2].toInt(), title[3].toInt(), title[4].toInt());
    }

    ~MonitorProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    void SendToBottom() { Request("lower", "lowered"); }
    // Clicks the title panel of the real monitor window.
    void ClickTitle() { Request("click-title", "clicked"); }

    xcb_window_t Monitor() const { return m_monitor; }
    // The title panel within the real monitor window, in pixels.
    const QRect& TitlePanel() const { return m_titlePanel; }

private:
    MonitorProcess(const std::string& display, const QStringList& arguments)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_process.setProcessEnvironment(environment);
        m_process.start(ZEL_BIN_DIR "/sendtoback_probe", arguments);
        const QStringList shown = ReadLine().split(' ');
        if (shown.size() != 2 || shown[0] != "shown")
            throw std::runtime_error("the monitor process did not show its windows: " + Errors());
        m_monitor = shown[1].toUInt();
    }

    // Sends a command and waits for its answer.
    void Request(const QString& command, const QString& answer)
    {
        m_process.write((command + "\n").toUtf8());
        const QString answered = ReadLine();
        if (answered != answer)
            throw std::runtime_error("the monitor process answered \"" + answered.toStdString() + "\" to \"" +
                                     command.toStdString() + "\": " + Errors());
    }

    QString ReadLine()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    std::string Errors() { return m_process.readAllStandardError().toStdString(); }

    QProcess m_process;
    xcb_window_t m_monitor = XCB_WINDOW_NONE;
    QRect m_titlePanel;
};

struct StackingCase {
    const char* name;
    std::vector<OtherWindow> below; // bottom to top, created before the monitor window
    bool ownWindowBelow;            // the monitor's process has a titled window right below
    std::vector<OtherWindow> above; // created after the monitor window
    std::optional<size_t> focused;  // index into `below` of the window that gets the focus
};

TEST(SendToBottomTest, WithoutAWindowManagerFocusesTheNextTitledVisibleWindowOfAnotherProcess)
{
    ZEL_REQUIRE_XVFB();
    const zeltest::XvfbServer server;
    const OtherWindow titled{"Editor"};
    const OtherWindow untitled{""};
    const OtherWindow hidden{"Hidden", true, false};
    const OtherWindow withoutPid{"Terminal", false};
    const std::vector<StackingCase> cases = {
        {"another application's window right below", {titled}, false, {}, 0},
        {"a window without a process id is another application's", {withoutPid}, false, {}, 0},
        {"the nearest one below wins", {titled, withoutPid}, false, {}, 1},
        {"untitled, hidden and own windows are passed over", {titled, hidden, untitled}, true, {}, 0},
        {"a window above never gets the focus", {untitled}, true, {titled}, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        XClient others(server.Display());
        std::vector<xcb_window_t> below;
        for (const auto& spec : row.below)
            below.push_back(others.Create(spec));
        MonitorProcess monitor(server.Display(), row.ownWindowBelow);
        std::vector<xcb_window_t> above;
        for (const auto& spec : row.above)
            above.push_back(others.Create(spec));
        const xcb_window_t focusBefore = others.Focus();

        monitor.SendToBottom();

        const auto stack = others.Stack();
        ASSERT_FALSE(stack.empty());
        EXPECT_EQ(stack.front(), monitor.Monitor()) << "the monitor window is not at the bottom";
        if (row.focused) {
            EXPECT_EQ(others.Focus(), below[*row.focused]);
        } else {
            EXPECT_EQ(others.Focus(), focusBefore);
        }
        // Nothing else was raised: the others keep their order.
        std::vector<xcb_window_t> othersAfter;
        std::copy_if(stack.begin(), stack.end(), std::back_inserter(othersAfter), [&](xcb_window_t window) {
            return Contains(below, window) || Contains(above, window);
        });
        std::vector<xcb_window_t> othersBefore = below;
        othersBefore.insert(othersBefore.end(), above.begin(), above.end());
        EXPECT_EQ(othersAfter, othersBefore);
    }
}

// Click to focus, and nothing of its own on the screen (no tray, no menus).
constexpr const char* kWindowManagerConfig = R"(<?xml version="1.0"?>
<JWM><FocusModel>click</FocusModel></JWM>
)";

TEST(SendToBottomTest, UnderAWindowManagerAsksItToLowerTheWindowAndActivateTheTarget)
{
    ZEL_REQUIRE_XVFB();
    if (!zeltest::ProgramInstalled("jwm"))
        GTEST_SKIP() << "jwm is not installed (Debian package jwm); needed as the window manager";
    zeltest::XvfbServer server;
    const zeltest::TempDir folder;
    zeltest::WriteBytes(folder / "jwmrc", kWindowManagerConfig);
    server.RunAlongside({"jwm", "-display", server.Display(), "-f", (folder / "jwmrc").string()});
    XClient others(server.Display());
    ASSERT_TRUE(XClient::WaitUntil([&] { return others.WindowManagerRuns(); })) << "jwm did not start";
    const xcb_window_t titled = others.CreateManaged({"Editor"});
    others.CreateManaged({""});
    MonitorProcess monitor(server.Display(), true);
    ASSERT_TRUE(XClient::WaitUntil([&] { return Contains(others.ManagedWindows(), monitor.Monitor()); }));

    monitor.SendToBottom();

    EXPECT_TRUE(XClient::WaitUntil([&] {
        const auto managed = others.ManagedWindows();
        const int monitorAt = others.StackPosition(monitor.Monitor());
        return std::all_of(managed.begin(), managed.end(), [&](xcb_window_t window) {
            return window == monitor.Monitor() || others.StackPosition(window) > monitorAt;
        });
    })) << "the monitor window is not at the bottom";
    EXPECT_TRUE(XClient::WaitUntil([&] { return others.ActiveWindow() == titled && others.Focus() == titled; }))
        << "active " << others.ActiveWindow() << ", focus " << others.Focus() << ", expected " << titled;
}

// The real monitor: its process plays the host on the settings store this
// fixture writes, and an operator clicks its title panel.
using SendToBottomMonitorWindowTest = zeltest::MonitorTest;

TEST_F(SendToBottomMonitorWindowTest, ClickingTheTitleOfTheShownRunSendsItToTheBottomAndFocusesTheWindowBelow)
{
    ZEL_REQUIRE_XVFB();
    const zeltest::XvfbServer server;
    XClient others(server.Display());
    const xcb_window_t editor = others.Create({"Editor"});
    MonitorProcess monitorProcess(server.Display(), zeltest::kMonitorKey, zeltest::kUserKey, zeltest::kFlangeSettings);
    const xcb_window_t window = monitorProcess.Monitor();

    ASSERT_TRUE(others.Viewable(window)) << "the monitor window is not on the screen";
    const QRect onScreen = others.Geometry(window);
    EXPECT_FALSE(onScreen.isEmpty());
    EXPECT_TRUE(others.Screen().contains(onScreen))
        << "the monitor window lies at " << Describe(onScreen) << ", outside the screen";
    const QRect title = monitorProcess.TitlePanel();
    ASSERT_FALSE(title.isEmpty());
    ASSERT_TRUE(QRect(QPoint(0, 0), onScreen.size()).contains(title))
        << "title panel " << Describe(title) << " in a window of " << Describe(onScreen);
    // Nothing is measured yet, so the panel shows the colour of an empty run.
    constexpr uint32_t kCyan = 0x00FFFF;
    uint32_t shown = 0;
    EXPECT_TRUE(XClient::WaitUntil([&] {
        shown = MostCommon(others.Colours(window, title));
        return shown == kCyan;
    })) << "the title panel shows mostly the colour #" << std::hex << std::setw(6) << std::setfill('0') << shown;
    ASSERT_NE(others.Focus(), editor);

    monitorProcess.ClickTitle();

    const auto stack = others.Stack();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front(), window) << "the monitor window is not at the bottom";
    EXPECT_EQ(others.Focus(), editor) << "the focus did not go to the window below";
}

TEST(SendToBottomTest, WithoutAWindowSystemItOnlyLowersAndNeverFails)
{
    QWidget neverShown;
    zel::SendToBottom(neverShown);
    EXPECT_EQ(neverShown.internalWinId(), 0u) << "no native window is created for it";

    QWidget shown;
    shown.setWindowTitle("monitor");
    shown.setGeometry(40, 50, 300, 200);
    shown.show();
    zel::SendToBottom(shown);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), QRect(40, 50, 300, 200));
}

} // namespace

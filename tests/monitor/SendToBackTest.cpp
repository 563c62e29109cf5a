// Sending the monitor window to the back, on a private X server with and
// without a window manager: the monitor's process (SendToBackProbe) lowers its
// window, or shows the real monitor window whose title panel is clicked, while
// this process owns the other applications' windows and reads the stacking
// order, the focus and the pixels on the screen afterwards.
#include "MonitorFixture.h"

#include "monitor/modSendToBack.h"
#include "support/TestSupport.h"
#include "support/XClient.h"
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

using zeltest::Contains;
using zeltest::OtherWindow;
using zeltest::XClient;

namespace {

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

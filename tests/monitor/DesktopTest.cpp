// The monitor on a real desktop: a private X server of 1600x1000 pixels with
// no window manager, with jwm (and its panel) and with openbox. Each session
// is a process of its own (DesktopProbe) that shows the monitor as a host
// does and terminates it at the end; this process measures the windows from
// outside, as the X server and the window manager have them.
#include "MonitorFixture.h"

#include "support/TestSupport.h"
#include "support/XClient.h"
#include "support/XvfbServer.h"

#include <QProcess>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

using zeltest::XClient;

namespace {

constexpr const char* kScreen = "1600x1000x24";
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

// Click to focus and a panel along the bottom edge, as on a shop-floor desktop.
constexpr const char* kJwmConfig = R"(<?xml version="1.0"?>
<JWM><FocusModel>click</FocusModel>
<Tray x="0" y="-1" height="32" autohide="off"><Spacer width="200"/></Tray></JWM>
)";

struct Desktop {
    const char* name;
    std::vector<std::string> windowManager;  // empty: none; "{display}", "{config}" filled in
};

const std::vector<Desktop>& Desktops()
{
    static const std::vector<Desktop> desktops = {
        {"no window manager", {}},
        {"jwm", {"jwm", "-display", "{display}", "-f", "{config}"}},
        {"openbox", {"env", "DISPLAY={display}", "openbox", "--sm-disable"}},
    };
    return desktops;
}

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           "," + std::to_string(rect.y());
}

// One host session: the monitor's process on the test's X server. The end of
// its input ends the session; the destructor waits for that, then kills.
class Session {
public:
    Session(const std::string& display, const std::string& key, const std::string& userKey)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_process.setProcessEnvironment(environment);
        m_process.start(ZEL_BIN_DIR "/desktop_probe",
                        {"--monitor", QString::fromStdString(key), QString::fromStdString(userKey)});
        m_window = Expect("shown");
    }
    ~Session() { End(); }

    xcb_window_t Window() const { return m_window; }

    // Ends the session as the host does, and waits until it has.
    void End()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    xcb_window_t OpenHistory()
    {
        m_process.write("history\n");
        return Expect("history");
    }
    void CancelHistory()
    {
        m_process.write("cancel\n");
        Expect("cancelled");
    }

private:
    xcb_window_t Expect(const QString& word)
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) {
        }
        const QStringList answer = QString::fromUtf8(m_process.readLine()).trimmed().split(' ');
        if (answer.value(0) != word)
            throw std::runtime_error("the monitor's process did not answer \"" + word.toStdString() +
                                     "\": " + answer.join(' ').toStdString() + " " +
                                     m_process.readAllStandardError().toStdString());
        return answer.value(1).toUInt();
    }

    QProcess m_process;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

class DesktopTest : public zeltest::MonitorTest {
protected:
    // A new X server with the desktop's window manager, for one case.
    void StartDesktop(const Desktop& desktop)
    {
        m_client.reset();
        m_server.reset();
        m_server.emplace(kScreen);
        if (!desktop.windowManager.empty()) {
            const auto config = temp / "jwmrc";
            zeltest::WriteBytes(config, kJwmConfig);
            std::vector<std::string> command;
            for (std::string argument : desktop.windowManager) {
                for (const auto& [field, value] : {std::pair<std::string, std::string>{"{display}", m_server->Display()},
                                                   {"{config}", config.string()}})
                    if (const auto at = argument.find(field); at != std::string::npos)
                        argument.replace(at, field.size(), value);
                command.push_back(argument);
            }
            m_server->RunAlongside(command);
        }
        m_client.emplace(m_server->Display());
        if (!desktop.windowManager.empty()) {
            // Announced is not yet managing: it manages once it holds the
            // redirection of the root window's children.
            ASSERT_TRUE(XClient::WaitUntil(
                [&] { return m_client->WindowManagerRuns() && m_client->ChildrenRedirected(); }))
                << desktop.name << " did not start";
        }
    }

    static bool Installed(const Desktop& desktop)
    {
        return desktop.windowManager.empty() || zeltest::ProgramInstalled(desktop.name);
    }

    std::string LayoutKey() const { return std::string(zeltest::kUserKey) + "\\Layout\\ZELMonitor"; }

    // The stored Position in pixels at 96 DPI, Xvfb's resolution.
    QRect StoredPixels() const
    {
        const QStringList fields = QString::fromStdString(Get(LayoutKey(), "Position")).split('|');
        if (fields.size() != 4)
            return {};
        return {fields[0].toInt() / 15, fields[1].toInt() / 15, fields[2].toInt() / 15, fields[3].toInt() / 15};
    }

    // A session of the monitor on this desktop; null, with the failure
    // recorded, when its window never came on the screen.
    std::unique_ptr<Session> Open()
    {
        try {
            return std::make_unique<Session>(m_server->Display(), zeltest::kMonitorKey, zeltest::kUserKey);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            return nullptr;
        }
    }

    std::optional<zeltest::XvfbServer> m_server;
    std::optional<XClient> m_client;
};

TEST_F(DesktopTest, TheFramedWindowLandsOnTheStoredRectangleSessionAfterSession)
{
    ZEL_REQUIRE_XVFB();
    for (const Desktop& desktop : Desktops()) {
        SCOPED_TRACE(desktop.name);
        if (!Installed(desktop))
            continue;
        StartDesktop(desktop);
        const std::string stored = "1500|1500|6000|4500";
        Set(LayoutKey(), "Position", stored);
        for (int number = 1; number <= 3; ++number) {
            SCOPED_TRACE(std::string(desktop.name) + ", session " + std::to_string(number));
            const auto session = Open();
            if (!session)
                break;
            Session& monitor = *session;
            // The window manager acts on the window's requests in its own time.
            const QRect expected(100, 100, 400, 300);
            XClient::WaitUntil([&] { return m_client->OuterFrame(monitor.Window()) == expected; }, 5000);
            EXPECT_EQ(Describe(m_client->OuterFrame(monitor.Window())), Describe(expected));
            if (!desktop.windowManager.empty()) {
                EXPECT_NE(m_client->TopLevel(monitor.Window()), monitor.Window()) << "the window is not framed";
            }
            monitor.End();
            EXPECT_EQ(Get(LayoutKey(), "Position"), stored);
        }
    }
}

TEST_F(DesktopTest, TheFullScreenWindowCoversTheWholeScreenAbovePanels)
{
    ZEL_REQUIRE_XVFB();
    Set(zeltest::kMonitorKey, "FullScreen", "1");
    Set(LayoutKey(), "Position", "1500|1500|12000|9000");
    for (const Desktop& desktop : Desktops()) {
        SCOPED_TRACE(desktop.name);
        if (!Installed(desktop))
            continue;
        StartDesktop(desktop);
        const auto session = Open();
        if (!session)
            continue;
        Session& monitor = *session;
        const QRect screen(0, 0, kScreenWidth, kScreenHeight);
        XClient::WaitUntil([&] { return m_client->OuterFrame(monitor.Window()) == screen; }, 5000);
        const xcb_window_t top = m_client->TopLevel(monitor.Window());
        EXPECT_EQ(Describe(m_client->OuterFrame(monitor.Window())), Describe(screen));
        // Nothing the operator could see lies above it: no panel, no other window.
        const auto stack = m_client->Stack();
        const auto at = std::find(stack.begin(), stack.end(), top);
        ASSERT_NE(at, stack.end());
        for (auto above = at + 1; above != stack.end(); ++above) {
            if (m_client->Viewable(*above)) {
                EXPECT_FALSE(m_client->Geometry(*above).intersects(screen))
                    << "window " << *above << " (" << Describe(m_client->Geometry(*above)) << ") lies above";
            }
        }
    }
}

TEST_F(DesktopTest, TheHistoryWindowKeepsItsSizeWhenTheWindowManagerIsAskedToResizeIt)
{
    ZEL_REQUIRE_XVFB();
    for (const Desktop& desktop : Desktops()) {
        SCOPED_TRACE(desktop.name);
        if (desktop.windowManager.empty() || !Installed(desktop))
            continue;  // without a window manager nobody but the program sizes it
        StartDesktop(desktop);
        const auto session = Open();
        if (!session)
            continue;
        Session& monitor = *session;
        const xcb_window_t history = monitor.OpenHistory();
        const QRect before = m_client->Geometry(history);
        ASSERT_FALSE(before.isEmpty());
        m_client->RequestResize(history, before.width() + 200, before.height() + 150);
        // Give the window manager time to act on the request, then look again.
        XClient::WaitUntil([&] { return m_client->Geometry(history).size() != before.size(); }, 1000);
        EXPECT_EQ(m_client->Geometry(history).size(), before.size());
        monitor.CancelHistory();
    }
}

} // namespace

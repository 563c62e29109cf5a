// The monitor's side of DesktopTest: one session of a host on the test's X
// server, on the settings store the test wrote (ZELMON_REGISTRY). It creates
// the real monitor component under KEY for the user USER_KEY, shows it, and
// once the window is on the screen prints "shown <window id>". Commands, one
// a line, are served from the event loop (so also while a modal window runs):
//   history  presses History; prints "history <window id>" once the history
//            window is on the screen
//   cancel   presses Cancel in the open history window; prints "cancelled"
//            once the History command has returned
// The end of the input terminates the monitor, as the host does at its end,
// which stores the window's place.
#include "components/Monitor.h"
#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "hostapi/RecordingHostContext.h"
#include "monitor/CommonMonitor.h"
#include "monitor/HistoryWindows.h"
#include "monitor/MonitorWindow.h"
#include "scenario/ScenarioInspectionData.h"
#include "support/RecordingMessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

// On the screen and left alone by the window manager for a moment: mapped,
// framed and placed, so that what the test measures is final.
bool WaitUntilSettled(const QWidget& window)
{
    int changes = 0;
    QElapsedTimer waited;
    waited.start();
    QRect last;
    QElapsedTimer steady;
    steady.start();
    while (waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Exposed means drawn on the screen; a window the server never had
        // to draw (a slow server, a busy machine) counts as shown after a while.
        const bool exposed = (window.windowHandle() && window.windowHandle()->isExposed()) ||
                             (window.isVisible() && waited.elapsed() > 3000);
        const QRect now = window.frameGeometry();
        if (!exposed || now != last) {
            if (now != last)
                ++changes;
            last = now;
            steady.restart();
        } else if (steady.elapsed() > 400) {
            return true;
        }
    }
    std::cerr << "not settled: " << (window.windowHandle() && window.windowHandle()->isExposed() ? "exposed" : "not exposed")
              << ", frame changed " << changes << " times, last " << last.x() << ',' << last.y() << ' '
              << last.width() << 'x' << last.height() << std::endl;
    return false;
}

zel::HistoryWindow* OpenHistoryWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<zel::HistoryWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

class Session {
public:
    Session(const std::string& key, const std::string& userKey)
    {
        m_context->userKey = userKey;
        m_context->machineKey = "CMM1";
        m_monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
        if (!m_monitor->Initialize(key, m_context))
            throw std::runtime_error("the monitor did not initialise with the key " + key);
        m_monitor->ProcessMessage(1, zel::Variant());
    }

    int Run()
    {
        const zel::MonitorWindow& window = *m_monitor->Controller()->Window();
        if (!WaitUntilSettled(window)) {
            std::cerr << "the monitor window did not settle on the screen" << std::endl;
            return 2;
        }
        for (const auto& box : m_boxes.Requests())
            std::cerr << "message box: " << box.title << ": " << box.text << std::endl;
        std::cout << "shown " << window.winId() << std::endl;

        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [this, &input] {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                input.setEnabled(false);
                End();
                return;
            }
            m_pending.append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
                const std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                Serve(line);
            }
        });
        return QApplication::exec();
    }

private:
    void Serve(const std::string& line)
    {
        zel::MonitorWindow& window = *m_monitor->Controller()->Window();
        if (line == "history") {
            // The command runs its modal window from this click's handler.
            QTimer::singleShot(0, [this, &window] {
                window.cmdHistory->click();
                std::cout << "cancelled" << std::endl;
            });
            WatchForHistoryWindow();
        } else if (line == "cancel") {
            if (zel::HistoryWindow* history = OpenHistoryWindow())
                history->cmdCancel->click();
        } else {
            std::cerr << "unknown command: " << line << std::endl;
        }
    }

    void WatchForHistoryWindow()
    {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            zel::HistoryWindow* history = OpenHistoryWindow();
            if (!history)
                return;
            timer->stop();
            timer->deleteLater();
            if (WaitUntilSettled(*history))
                std::cout << "history " << history->winId() << std::endl;
            else
                std::cout << "history unsettled" << std::endl;
        });
        timer->start(20);
    }

    void End()
    {
        m_monitor->Terminate();
        QCoreApplication::quit();
    }

    const zeltest::RecordingMessageBox m_boxes;
    const std::shared_ptr<zel::RecordingHostContext> m_context = std::make_shared<zel::RecordingHostContext>();
    std::shared_ptr<zel::Monitor> m_monitor;
    std::string m_pending;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 || arguments[1] != "--monitor") {
        std::cerr << "usage: desktop_probe --monitor KEY USER_KEY" << std::endl;
        return 2;
    }
    zel::RegisterGraphicsComponents();
    zel::RegisterScreenCapture();
    zel::RegisterMonitorComponents();
    zel::scenario::ScenarioInspectionData::Register(std::make_shared<zel::scenario::ScenarioInspectionData>());
    try {
        Session session(arguments[2].toStdString(), arguments[3].toStdString());
        return session.Run();
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 2;
    }
}

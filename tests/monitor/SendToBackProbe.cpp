// The monitor's side of SendToBackTest, run as a separate process on the
// test's X server; it answers commands read line by line and exits when its
// input ends.
//
// Without options: shows a window titled "monitor" (with --own-below, first a
// titled window of its own that ends up beneath it), prints
// "shown <monitor window id>", and on "lower" sends the monitor window to the
// bottom and prints "lowered".
//
// --monitor KEY USER_KEY SETTINGS_FILE: creates the real monitor component as
// a host does, on the settings store the test wrote (ZELMON_REGISTRY),
// starts a run of the part program SETTINGS_FILE, which shows the monitor
// window, prints "shown <window id>" and "title <x> <y> <width> <height>"
// (the title panel within the window, in pixels), and on "click-title"
// clicks the title panel as an operator does and prints "clicked".
#include "components/Monitor.h"
#include "controls/PictureBox.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "hostapi/RecordingHostContext.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorWindow.h"
#include "monitor/modSendToBack.h"
#include "player/OperatorInput.h"
#include "player/WindowOrder.h"
#include "scenario/ScenarioInspectionData.h"
#include "support/RecordingMessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exposed means mapped by the server, not merely asked to show.
bool WaitUntilExposed(const QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

bool ShowAndWait(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.resize(320, 200);
    window.show();
    return WaitUntilExposed(window);
}

// Runs `command` for each line that names it and prints its answer, until the
// input ends; an unknown line is reported and skipped.
void AnswerCommands(const std::string& name, const std::function<std::string()>& command)
{
    for (std::string line; std::getline(std::cin, line);) {
        if (line == name)
            std::cout << command() << std::endl;
        else
            std::cerr << "unknown command: " << line << std::endl;
    }
}

int ShowPlainWindows(bool ownWindowBelow)
{
    // Created first, so it lies below the monitor window.
    std::unique_ptr<QWidget> own;
    if (ownWindowBelow) {
        own = std::make_unique<QWidget>();
        if (!ShowAndWait(*own, "own"))
            return 2;
    }
    QWidget monitor;
    if (!ShowAndWait(monitor, "monitor"))
        return 2;
    std::cout << "shown " << monitor.winId() << std::endl;
    AnswerCommands("lower", [&] {
        zel::SendToBottom(monitor);
        return "lowered";
    });
    return 0;
}

// The control's rectangle within its window in device pixels, the unit of the
// X server.
QRect PixelsInWindow(const QWidget& control)
{
    const qreal ratio = control.window()->devicePixelRatioF();
    const QPoint origin = control.mapTo(control.window(), QPoint(0, 0));
    return {static_cast<int>(std::lround(origin.x() * ratio)), static_cast<int>(std::lround(origin.y() * ratio)),
            static_cast<int>(std::lround(control.width() * ratio)),
            static_cast<int>(std::lround(control.height() * ratio))};
}

int ShowMonitor(const std::string& monitorKey, const std::string& userKey, const std::string& settingsFile)
{
    zel::RegisterGraphicsComponents();
    zel::RegisterScreenCapture();
    zel::RegisterMonitorComponents();
    const auto data = std::make_shared<zel::scenario::ScenarioInspectionData>();
    zel::scenario::ScenarioInspectionData::Register(data);
    // A box would mean the run did not start as it should; none may block.
    const zeltest::RecordingMessageBox boxes;
    const auto context = std::make_shared<zel::RecordingHostContext>();
    context->userKey = userKey;
    context->machineKey = "CMM1";
    const zel::player::WindowOrder order;
    const zel::player::OperatorInput operatorInput(order);

    const auto monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
    if (!monitor->Initialize(monitorKey, context)) {
        std::cerr << "the monitor did not initialise with the key " << monitorKey << std::endl;
        return 2;
    }
    monitor->ProcessEvent(2, zel::Variant(std::vector<zel::Variant>{zel::Variant(int16_t{0}), zel::Variant(),
                                                                    zel::Variant(settingsFile)}));
    for (const auto& box : boxes.Requests())
        std::cerr << "message box: " << box.title << ": " << box.text << std::endl;
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    if (!boxes.Requests().empty() || !WaitUntilExposed(window)) {
        monitor->Terminate();
        return 2;
    }
    const QRect title = PixelsInWindow(*window.picTitle);
    std::cout << "shown " << window.winId() << "\ntitle " << title.x() << ' ' << title.y() << ' ' << title.width()
              << ' ' << title.height() << std::endl;

    AnswerCommands("click-title", [&] {
        const auto refused = operatorInput.Click({"picTitle", "frmMonitor"});
        return refused ? "not clicked: " + *refused : std::string("clicked");
    });
    monitor->Terminate();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1] == "--monitor")
        return ShowMonitor(arguments[2].toStdString(), arguments[3].toStdString(), arguments[4].toStdString());
    return ShowPlainWindows(arguments.contains("--own-below"));
}

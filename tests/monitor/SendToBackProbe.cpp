// The monitor's side of SendToBackTest, run as a separate process on the
// test's X server: shows a window titled "monitor" (with --own-below, first a
// titled window of its own that ends up beneath it), prints
// "shown <monitor window id>", sends the monitor window to the bottom
// when it reads "lower", prints "lowered", and exits when its input ends.
#include "monitor/modSendToBack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <iostream>
#include <memory>
#include <string>

namespace {

// Shown means mapped by the server: exposed, not merely asked to show.
bool ShowAndWait(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.resize(320, 200);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Created first, so it lies below the monitor window.
    std::unique_ptr<QWidget> own;
    if (app.arguments().contains("--own-below")) {
        own = std::make_unique<QWidget>();
        if (!ShowAndWait(*own, "own"))
            return 2;
    }
    QWidget monitor;
    if (!ShowAndWait(monitor, "monitor"))
        return 2;
    std::cout << "shown " << monitor.winId() << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        if (line == "lower") {
            zel::SendToBottom(monitor);
            std::cout << "lowered" << std::endl;
        }
    }
    return 0;
}

// Serves the host bridge over one connection with the event loop running:
// the host's lines are read as they arrive and answered one per turn of the
// loop, so that the windows stay live while the host is idle and a call that
// holds a modal window open does not hold up the lines after it. When the
// host's input ends, or its side of the output goes, every modal window is
// closed, the requests still running return, and every component the host
// left is terminated as Terminate does. A stop signal ends the session the
// same way, also while the host does not read what the bridge writes.
#pragma once

#include "bridge/HostBridge.h"
#include "bridge/LineBuffer.h"
#include "bridge/StopSignals.h"

#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <memory>
#include <optional>

namespace zel::bridge {

class BridgeServer : public QObject {
public:
    // Reads the host's lines from `input` and writes to `output` (0 and 1, or
    // a connected socket twice); neither is closed here. Needs the
    // QApplication and the component library registered; `stop` must
    // outlive the server.
    BridgeServer(int input, int output, const StopSignals& stop);
    ~BridgeServer() override;
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;

    // Serves until the input ends (or a stop signal comes) and the
    // components are terminated. A host that stops reading its output holds
    // the bridge up once the system's buffer is full, until a stop signal
    // gives that host up.
    void Run();

private:
    void ReadInput();
    void ScheduleNextLine();
    void AnswerNextLine();
    void ScheduleFinish(int delayMs);
    void Finish();
    void Send(const Json& message);
    void Stop();
    // Waits until the output takes bytes; false when a stop signal came and
    // the host has not read for a while since.
    bool WaitForOutput();

    int m_input;
    int m_output;
    bool m_outputIsSocket = false;
    bool m_inputEnded = false;
    bool m_outputClosed = false;
    bool m_lineScheduled = false;
    bool m_finishScheduled = false;
    bool m_finished = false;
    std::optional<std::chrono::steady_clock::time_point> m_stopDeadline;
    LineBuffer m_lines;
    const StopSignals& m_stop;
    QSocketNotifier m_notifier;
    QSocketNotifier m_stopNotifier;
    QEventLoop m_loop;
    std::unique_ptr<HostBridge> m_bridge;
};

} // namespace zel::bridge

// Serves the host bridge over one connection with the event loop running:
// the host's lines are read as they arrive and answered one per turn of the
// loop, so that the windows stay live while the host is idle and a call that
// holds a modal window open does not hold up the lines after it. When the
// host's input ends, or its side of the output goes, every modal window is
// closed, the requests still running return, and every component the host
// left is terminated as Terminate does. SIGTERM, SIGINT and SIGHUP end the
// session the same way.
#pragma once

#include "bridge/HostBridge.h"
#include "bridge/LineBuffer.h"

#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace zel::bridge {

class BridgeServer : public QObject {
public:
    // Reads the host's lines from `input` and writes to `output` (0 and 1, or
    // a connected socket twice); neither is closed here. Needs the
    // QApplication and the component library registered.
    BridgeServer(int input, int output);
    ~BridgeServer() override;
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;

    // Serves until the input ends and the components are terminated. A host
    // that stops reading its output holds the bridge up once the system's
    // buffer is full, as any pipe does.
    void Run();

private:
    void ReadInput();
    void ScheduleNextLine();
    void AnswerNextLine();
    void ScheduleFinish(int delayMs);
    void Finish();
    void Send(const Json& message);

    int m_input;
    int m_output;
    bool m_outputIsSocket = false;
    bool m_inputEnded = false;
    bool m_outputClosed = false;
    bool m_lineScheduled = false;
    bool m_finishScheduled = false;
    bool m_finished = false;
    LineBuffer m_lines;
    QSocketNotifier m_notifier;
    QEventLoop m_loop;
    std::unique_ptr<HostBridge> m_bridge;
};

} // namespace zel::bridge

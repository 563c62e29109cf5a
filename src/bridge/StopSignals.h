// SIGTERM, SIGINT and SIGHUP turned into an event of the event loop while the
// object lives, so that stopping the bridge (Ctrl-C in a terminal, a host
// ending it) ends the session as the end of the input does instead of
// leaving the components unterminated. The handler only writes a byte to a
// pipe the loop watches.
#pragma once

#include "bridge/UnixSocket.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

namespace zel::bridge {

class StopSignals : public QObject {
public:
    // `stop` runs on the event loop once per signal. One object at a time.
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    void Received();

    std::function<void()> m_stop;
    FileDescriptor m_read;
    FileDescriptor m_write;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[std::size(kSignals)] {};
};

} // namespace zel::bridge

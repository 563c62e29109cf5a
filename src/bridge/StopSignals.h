// SIGTERM, SIGINT and SIGHUP turned into a stop request while the object
// lives, so that stopping the bridge (Ctrl-C in a terminal, a host ending
// it) ends the session as the end of the input does instead of leaving the
// components unterminated and the socket file behind. The handler only sets
// a flag and writes a byte to a pipe; whatever the bridge waits on (a host
// to connect, the event loop, a host that does not read) waits on that pipe
// too. SIGPIPE is ignored meanwhile: writing to a host that has gone fails
// with EPIPE instead of ending the process.
#pragma once

#include "bridge/UnixSocket.h"

#include <csignal>

namespace zel::bridge {

class StopSignals {
public:
    // Installs the handlers; created before anything else of the command, so
    // that no stop finds the default handlers. One object at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once a stop signal came.
    bool Requested() const;
    // Readable from the first stop signal on, and stays so (never drained):
    // a waiter polls it beside what it waits for.
    int WakeFd() const { return m_read.Get(); }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

    FileDescriptor m_read;
    FileDescriptor m_write;
    struct sigaction m_previous[std::size(kSignals)] {};
};

} // namespace zel::bridge

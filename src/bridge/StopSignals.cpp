#include "bridge/StopSignals.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel::bridge {

namespace {

// The pipe's writing end for the handler; -1 while no object lives.
volatile sig_atomic_t g_signalPipe = -1;
volatile sig_atomic_t g_stopRequested = 0;

void OnSignal(int)
{
    const int savedErrno = errno;
    g_stopRequested = 1;
    const char byte = 1;
    // Non-blocking: a full pipe is readable already.
    if (g_signalPipe >= 0)
        [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error(err::kInternalError, "zelmon host", std::string("Cannot create a pipe: ") + std::strerror(errno));
    m_read = FileDescriptor(ends[0]);
    m_write = FileDescriptor(ends[1]);
    g_stopRequested = 0;
    g_signalPipe = m_write.Get();
    struct sigaction stop {};
    stop.sa_handler = OnSignal;
    sigemptyset(&stop.sa_mask);
    // Restarted, so that no library call fails for it; the bridge's own waits
    // poll the pipe, which a signal always interrupts.
    stop.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], kSignals[i] == SIGPIPE ? &ignore : &stop, &m_previous[i]);
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_signalPipe = -1;
}

bool StopSignals::Requested() const
{
    return g_stopRequested != 0;
}

} // namespace zel::bridge

#include "bridge/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zel::bridge {

namespace {

// The pipe's writing end for the handler; -1 while no object lives.
volatile sig_atomic_t g_signalPipe = -1;

void OnSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    if (g_signalPipe >= 0)
        [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(std::function<void()> stop) : m_stop(std::move(stop))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals keep their default effect
    m_read = FileDescriptor(ends[0]);
    m_write = FileDescriptor(ends[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_read.Get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::Received);
    g_signalPipe = m_write.Get();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

StopSignals::~StopSignals()
{
    if (!m_write.IsOpen())
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_signalPipe = -1;
}

void StopSignals::Received()
{
    char bytes[64];
    while (::read(m_read.Get(), bytes, sizeof bytes) > 0) {
    }
    m_stop();
}

} // namespace zel::bridge

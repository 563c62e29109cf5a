#include "bridge/BridgeServer.h"

#include "bridge/StopSignals.h"
#include "hostjson/ComponentWindows.h"

#include <QApplication>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <string>

namespace zel::bridge {

namespace {

// How long to wait before looking again at the end for modal windows and
// requests still running.
constexpr int kFinishRetryMs = 50;
constexpr size_t kReadChunk = 64 * 1024;
// How long a stopped bridge waits for a host that does not read.
constexpr int kStopGraceMs = 500;

bool IsSocket(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

BridgeServer::BridgeServer(int input, int output, const StopSignals& stop)
    : m_input(input),
      m_output(output),
      m_outputIsSocket(IsSocket(output)),
      m_stop(stop),
      m_notifier(input, QSocketNotifier::Read),
      m_stopNotifier(stop.WakeFd(), QSocketNotifier::Read),
      m_bridge(std::make_unique<HostBridge>([this](const Json& message) { Send(message); }))
{
    m_notifier.setEnabled(false);
    connect(&m_notifier, &QSocketNotifier::activated, this, &BridgeServer::ReadInput);
    connect(&m_stopNotifier, &QSocketNotifier::activated, this, &BridgeServer::Stop);
}

BridgeServer::~BridgeServer() = default;

void BridgeServer::Run()
{
    m_notifier.setEnabled(true);
    if (m_stop.Requested())
        Stop();
    m_loop.exec();
}

void BridgeServer::Stop()
{
    // The pipe stays readable: one notice is enough.
    m_stopNotifier.setEnabled(false);
    // Stopped, the bridge ends as at the end of the input.
    ScheduleFinish(0);
}

void BridgeServer::ReadInput()
{
    char buffer[kReadChunk];
    // One read per notice: the notifier said there is something, so it does not block.
    const ssize_t count = ::read(m_input, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count > 0) {
        m_lines.Append(std::string_view(buffer, static_cast<size_t>(count)));
    } else {
        // The end of the input, or an input that cannot be read any more.
        m_inputEnded = true;
        m_notifier.setEnabled(false);
    }
    ScheduleNextLine();
}

void BridgeServer::ScheduleNextLine()
{
    if (m_lineScheduled)
        return;
    m_lineScheduled = true;
    QTimer::singleShot(0, this, &BridgeServer::AnswerNextLine);
}

void BridgeServer::AnswerNextLine()
{
    m_lineScheduled = false;
    if (m_outputClosed) {
        Finish();
        return;
    }
    std::optional<LineBuffer::Line> line = m_lines.Next(m_inputEnded);
    if (!line) {
        if (m_inputEnded)
            Finish();
        return;
    }
    // Scheduled first, so that the lines after this one are answered even
    // while its call holds a modal window open.
    ScheduleNextLine();
    if (line->tooLong)
        Send(ErrorResponse(nullptr, rpc::kParseError,
                           "Parse error: a line longer than " + std::to_string(LineBuffer::kLongestLine) + " bytes"));
    else if (!IsBlank(line->text))
        m_bridge->Handle(line->text);
}

void BridgeServer::ScheduleFinish(int delayMs)
{
    if (m_finishScheduled)
        return;
    m_finishScheduled = true;
    QTimer::singleShot(delayMs, this, &BridgeServer::Finish);
}

void BridgeServer::Finish()
{
    m_finishScheduled = false;
    if (m_finished)
        return;
    m_notifier.setEnabled(false);
    // A call holding a modal window open returns once the window is closed.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        hostjson::CloseModalWindow(*modal);
        ScheduleFinish(kFinishRetryMs);
        return;
    }
    if (m_bridge->RequestsRunning() > 0) {
        ScheduleFinish(kFinishRetryMs);
        return;
    }
    m_finished = true;
    m_bridge->ReleaseAll();
    m_loop.quit();
}

bool BridgeServer::WaitForOutput()
{
    using Clock = std::chrono::steady_clock;
    while (true) {
        const bool stopped = m_stop.Requested();
        int timeoutMs = -1;
        if (stopped) {
            // After a stop, the host still hears the end of its components
            // if it reads, but a host that does not is given up soon.
            if (!m_stopDeadline)
                m_stopDeadline = Clock::now() + std::chrono::milliseconds(kStopGraceMs);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_stopDeadline - Clock::now());
            timeoutMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
        }
        pollfd waits[2] = {{m_output, POLLOUT, 0}, {stopped ? -1 : m_stop.WakeFd(), POLLIN, 0}};
        const int ready = ::poll(waits, 2, timeoutMs);
        if (ready < 0 && errno != EINTR)
            return true;  // the write says what is wrong
        if (waits[0].revents != 0)
            return true;
        if (stopped && ready == 0)
            return false;
    }
}

void BridgeServer::Send(const Json& message)
{
    if (m_outputClosed)
        return;
    const std::string line = MessageLine(message) + '\n';
    size_t written = 0;
    while (written < line.size()) {
        // A host that does not read must not hold the bridge past a stop
        // signal: each write waits for room first, and is no larger than a
        // pipe takes at once when it has room.
        if (!WaitForOutput()) {
            m_outputClosed = true;
            ScheduleFinish(0);
            return;
        }
        const size_t left = std::min<size_t>(line.size() - written, PIPE_BUF);
        const ssize_t count = m_outputIsSocket
                                  ? ::send(m_output, line.data() + written, left, MSG_NOSIGNAL | MSG_DONTWAIT)
                                  : ::write(m_output, line.data() + written, left);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0) {
            // The host has gone: nobody reads the answers any more.
            m_outputClosed = true;
            ScheduleFinish(0);
            return;
        }
        written += static_cast<size_t>(count);
    }
}

} // namespace zel::bridge

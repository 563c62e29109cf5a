#include "bridge/BridgeServer.h"

#include "bridge/StopSignals.h"
#include "player/ComponentWindows.h"

#include <QApplication>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace zel::bridge {

namespace {

// How long to wait before looking again at the end for modal windows and
// requests still running.
constexpr int kFinishRetryMs = 50;
constexpr size_t kReadChunk = 64 * 1024;

bool IsSocket(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Writing to a host that has gone fails with EPIPE instead of ending the
// process, for the time the server runs.
class BrokenPipeIgnored {
public:
    BrokenPipeIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &m_previous);
    }
    ~BrokenPipeIgnored() { ::sigaction(SIGPIPE, &m_previous, nullptr); }
    BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
    BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

private:
    struct sigaction m_previous {};
};

} // namespace

BridgeServer::BridgeServer(int input, int output)
    : m_input(input),
      m_output(output),
      m_outputIsSocket(IsSocket(output)),
      m_notifier(input, QSocketNotifier::Read),
      m_bridge(std::make_unique<HostBridge>([this](const Json& message) { Send(message); }))
{
    m_notifier.setEnabled(false);
    connect(&m_notifier, &QSocketNotifier::activated, this, &BridgeServer::ReadInput);
}

BridgeServer::~BridgeServer() = default;

void BridgeServer::Run()
{
    const BrokenPipeIgnored brokenPipe;
    // Stopped, the bridge ends as at the end of the input.
    const StopSignals stopSignals([this] { ScheduleFinish(0); });
    m_notifier.setEnabled(true);
    m_loop.exec();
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
        player::CloseModalWindow(*modal);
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

void BridgeServer::Send(const Json& message)
{
    if (m_outputClosed)
        return;
    const std::string line = player::JsonLine(message) + '\n';
    size_t written = 0;
    while (written < line.size()) {
        const size_t left = line.size() - written;
        const ssize_t count = m_outputIsSocket ? ::send(m_output, line.data() + written, left, MSG_NOSIGNAL)
                                               : ::write(m_output, line.data() + written, left);
        if (count < 0 && errno == EINTR)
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

/*
 * Talks to a child process one newline-ended line at a time over its standard input and output, in
 * JSON-RPC 2.0. ChildProcess spawns the program with both streams on pipes and its errors in a
 * file, and owns it until it is waited for or killed. LineChannel writes whole lines and buffers
 * reads into lines, giving up after a minute of silence. BridgeClient numbers its requests and
 * reads until the matching response arrives, keeping notifications and other responses for the
 * test to collect later.
 */
#include "BridgeClient.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <cstring>
#include <utility>

namespace zeltest {

namespace {

// Bounds each wait in ReadLine, so a silent bridge becomes a test failure instead of a hung run.
constexpr int kPatienceMs = 60'000;

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

bool LineChannel::Send(const std::string& line)
{
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        // MSG_NOSIGNAL turns a closed reader into an EPIPE error rather than a SIGPIPE that would
        // end the test process. A pipe is not a socket, so ENOTSOCK falls back to a plain write.
        const ssize_t count = ::send(m_write, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        const ssize_t result = count < 0 && errno == ENOTSOCK ? ::write(m_write, text.data() + written,
                                                                        text.size() - written)
                                                              : count;
        if (result < 0 && errno == EINTR)
            continue;
        // Short writes loop on. Zero, or an error other than EINTR, gives false. For example, "{}"
        // goes out as three bytes.
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

std::optional<std::string> LineChannel::ReadLine()
{
    while (true) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        pollfd ready{m_read, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kPatienceMs);
        if (polled < 0 && errno == EINTR)
            continue;
        // A timeout records a non-fatal failure and returns nothing, as do end of file and read
        // errors. A final fragment without a newline is never returned.
        if (polled == 0) {
            ADD_FAILURE() << "no line within " << kPatienceMs / 1000 << " s";
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t count = ::read(m_read, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<size_t>(count));
    }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::filesystem::path& errorFile)
    : m_errorFile(errorFile), m_channel(-1, -1)
{
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps stray copies of the pipe ends out of the child. The dup2 actions give it
    // stdin and stdout without that flag.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = environment;
    // Pointers needs non-const strings, hence the copies. Its temporary vectors live until
    // posix_spawn returns.
    const int spawned = ::posix_spawn(&m_pid, arguments[0].c_str(), &actions, nullptr, Pointers(arguments).data(),
                                      Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
    m_channel = LineChannel(m_output, m_input);
    if (spawned != 0) {
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
    }
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
    CloseInput();
    if (m_output >= 0)
        ::close(m_output);
}

void ChildProcess::CloseInput()
{
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
}

void ChildProcess::Signal(int number)
{
    if (m_pid > 0)
        ::kill(m_pid, number);
}

std::vector<std::string> ChildProcess::RemainingLines()
{
    std::vector<std::string> lines;
    while (std::optional<std::string> line = m_channel.ReadLine())
        lines.push_back(*line);
    return lines;
}

int ChildProcess::Wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Clearing m_pid keeps Signal, the destructor and later waits away from a pid the system may
    // reuse.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (m_pid > 0) {
        int status = 0;
        // Checks without blocking every 20 ms. With 100 ms patience that is about six checks
        // before nullopt, and a still-running child keeps its pid so the destructor kills it.
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (ended < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string ChildProcess::Errors() const
{
    // Rereads the file each time, so it shows whatever the child has written to stderr so far.
    return ReadBytes(m_errorFile);
}

json BridgeClient::Request(const std::string& method, json params)
{
    // Ids count up from m_nextId. A failed send is recorded, but the wait still runs and ends at
    // ReadLine's timeout or end of file.
    const int id = m_nextId++;
    const json request = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
    EXPECT_TRUE(m_channel.Send(request.dump()));
    return ResponseTo(id);
}

json BridgeClient::SendLine(const std::string& line)
{
    EXPECT_TRUE(m_channel.Send(line));
    while (std::optional<std::string> text = m_channel.ReadLine()) {
        // Parsing does not throw. Bad JSON becomes a discarded value that fails the object check
        // and, having no "method", is returned as the answer, as is any message without "method"
        // whatever its id.
        json message = json::parse(*text, nullptr, false);
        EXPECT_TRUE(message.is_object()) << *text;
        if (message.contains("method"))
            m_notifications.push_back(std::move(message));
        else
            return message;
    }
    ADD_FAILURE() << "the bridge ended before it answered " << line;
    return json();
}

json BridgeClient::ResponseTo(const json& id)
{
    while (std::optional<std::string> text = m_channel.ReadLine()) {
        json message = json::parse(*text, nullptr, false);
        EXPECT_TRUE(message.is_object()) << *text;
        // Notifications and responses for other ids are kept for the Take methods, so nothing read
        // while waiting is lost.
        if (message.contains("method"))
            m_notifications.push_back(std::move(message));
        else if (message.value("id", json()) == id)
            return message;
        else
            m_otherResponses.push_back(std::move(message));
    }
    ADD_FAILURE() << "the bridge ended before it answered request " << id;
    return json();
}

int BridgeClient::Create(const std::string& progId)
{
    const json response = Request("create", {{"progId", progId}});
    EXPECT_TRUE(response.contains("result")) << response;
    return response.contains("result") ? response["result"].value("object", 0) : 0;
}

json BridgeClient::Call(int object, const std::string& member, json args)
{
    const json response = Request("call", {{"object", object}, {"member", member}, {"args", std::move(args)}});
    EXPECT_TRUE(response.contains("result")) << member << ": " << response;
    return response.value("result", json());
}

std::vector<json> BridgeClient::TakeNotifications()
{
    // Hands over the list and leaves it empty, so the next call sees only newer messages.
    return std::exchange(m_notifications, {});
}

std::vector<json> BridgeClient::TakeOtherResponses()
{
    return std::exchange(m_otherResponses, {});
}

json Notification(const std::string& method, json params)
{
    // Having no "id" is what makes this a JSON-RPC notification.
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

void ExpectErrorResponse(BridgeClient& client, const ErrorCase& c)
{
    SCOPED_TRACE(c.name);
    const json response = client.SendLine(c.line);
    // A missing id compares as 0. The message check is a substring search, and data.number is
    // checked only when the case expects a nonzero number.
    EXPECT_EQ(response.value("id", json(0)), c.id) << response;
    const json error = response.value("error", json::object());
    EXPECT_EQ(error.value("code", 0), c.code) << response;
    EXPECT_NE(error.value("message", "").find(c.mentions), std::string::npos) << response;
    if (c.number != 0) {
        EXPECT_EQ(error.value("data", json::object()).value("number", 0), c.number) << response;
    }
}

} // namespace zeltest

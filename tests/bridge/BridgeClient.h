// The test's side of the host bridge: zelmon host (or any program) as a
// child process with pipes, lines read with a generous patience so that a
// hung bridge fails the test instead of holding it, and a JSON-RPC client
// that keeps the notifications arriving before each response.
#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeltest {

using nlohmann::json;

// Lines from a file descriptor and lines to another; owns neither.
class LineChannel {
public:
    LineChannel(int readFd, int writeFd) : m_read(readFd), m_write(writeFd) {}
    // False when the other side has gone.
    bool Send(const std::string& line);
    // The next line; none at the end of the input, or when none came within
    // a minute (a hang, which the test reports).
    std::optional<std::string> ReadLine();

private:
    int m_read;
    int m_write;
    std::string m_pending;
};

// A program started with an argument vector (no shell) and an environment;
// its standard input and output are pipes, its standard error goes to a
// file. Killed when the object goes while it still runs.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    LineChannel& Channel() { return m_channel; }
    // Ends its standard input.
    void CloseInput();
    // Sends it the signal.
    void Signal(int number);
    // Everything it still writes, up to its end.
    std::vector<std::string> RemainingLines();
    // Its exit code once it has ended; -1 when it did not exit normally.
    int Wait();
    // The same, or none when it still runs after `patience`.
    std::optional<int> WaitFor(std::chrono::milliseconds patience);
    pid_t Pid() const { return m_pid; }
    std::string Errors() const;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::filesystem::path m_errorFile;
    LineChannel m_channel;
};

class BridgeClient {
public:
    explicit BridgeClient(LineChannel& channel) : m_channel(channel) {}

    // Sends the request and returns its response (with "result" or "error").
    json Request(const std::string& method, json params);
    // A line as it is, and the next response.
    json SendLine(const std::string& line);
    // The response with that id, keeping what comes before it.
    json ResponseTo(const json& id);
    // create's object id; fails the test when there is none.
    int Create(const std::string& progId);
    // call's result; fails the test on an error.
    json Call(int object, const std::string& member, json args = json::array());
    // The notifications that arrived so far, and forgotten.
    std::vector<json> TakeNotifications();
    // Responses that came while waiting for another one.
    std::vector<json> TakeOtherResponses();

private:
    LineChannel& m_channel;
    int m_nextId = 1;
    std::vector<json> m_notifications;
    std::vector<json> m_otherResponses;
};

// A notification as the bridge sends it.
json Notification(const std::string& method, json params);

// A line the bridge must refuse, and the error response it must get.
struct ErrorCase {
    const char* name;
    std::string line;
    json id;
    int code;
    int number;  // of a raised error (-32000); 0: not checked
    const char* mentions;  // a part of the message
};
// Sends the case's line and checks the response against it.
void ExpectErrorResponse(BridgeClient& client, const ErrorCase& c);

} // namespace zeltest

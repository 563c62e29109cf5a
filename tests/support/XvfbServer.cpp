#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zeltest {
namespace {

using namespace std::chrono_literals;

constexpr int kAttempts = 20;
constexpr std::chrono::milliseconds kStartTimeout = 10s;
constexpr auto kStopTimeout = 5s;
constexpr auto kPollInterval = 20ms;

bool DisplayInUse(int number)
{
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ignored) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored);
}

// Waits up to `timeout` for the child to end; whether it has ended.
bool Reaped(pid_t pid, std::chrono::steady_clock::duration timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Whether a whole line arrives on `fd` within `timeout`; false at its end
// (the writer has gone) or when time runs out.
bool WaitForLine(int fd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int polled = poll(&readable, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        char byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (byte == '\n')
            return true;
    }
}

} // namespace

bool ProgramInstalled(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

namespace detail {

BackgroundProcess::BackgroundProcess(std::vector<std::string> command, int handedFd)
{
    std::vector<char*> argv;
    for (auto& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + command.front() + ": fork failed");
    if (m_pid == 0) {
        // Only async-signal-safe calls from here on. The program dies with the
        // test process, even when that one crashes or is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        if (handedFd >= 0)
            dup2(handedFd, 3); // the copy stays open across exec
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

void BackgroundProcess::Stop()
{
    if (m_pid <= 0)
        return;
    // SIGTERM lets an X server remove its socket and lock file.
    kill(m_pid, SIGTERM);
    if (!Reaped(m_pid, kStopTimeout)) {
        kill(m_pid, SIGKILL);
        Reaped(m_pid, kStopTimeout);
    }
    m_pid = -1;
}

} // namespace detail

XvfbServer::XvfbServer(std::string screen) : m_screen(std::move(screen))
{
    // A random base keeps test processes running side by side apart; two that
    // still pick the same number find the lock taken and move on.
    std::random_device random;
    const int base = 100 + static_cast<int>(random() % 800);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int number = base + attempt;
        if (!DisplayInUse(number) && TryStart(number))
            return;
    }
    throw std::runtime_error("Xvfb did not start on any of displays :" + std::to_string(base) + " to :" +
                             std::to_string(base + kAttempts - 1));
}

bool XvfbServer::TryStart(int number)
{
    // The server writes its display number to this pipe once it accepts
    // connections; its socket appears earlier, and also when it then fails.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot start Xvfb: no pipe");
    const std::string display = ":" + std::to_string(number);
    try {
        // -noreset: by default the server resets when its last client leaves,
        // refusing connections meanwhile; tests connect one after the other.
        m_server.emplace(std::vector<std::string>{"Xvfb", display, "-screen", "0", m_screen, "-nolisten",
                                                  "tcp", "-noreset", "-displayfd", "3"},
                         ready[1]);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        throw;
    }
    close(ready[1]);
    const bool started = WaitForLine(ready[0], kStartTimeout);
    close(ready[0]);
    if (!started) {
        m_server.reset(); // taken meanwhile, refused to start, or too slow
        return false;
    }
    m_display = display;
    return true;
}

void XvfbServer::RunAlongside(std::vector<std::string> command)
{
    m_companions.push_back(std::make_unique<detail::BackgroundProcess>(std::move(command)));
}

} // namespace zeltest

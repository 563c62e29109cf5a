// A private X server for the tests that need a real one (stacking order,
// focus): Xvfb on a free display number, stopped when the object goes away,
// and also when the test process dies without unwinding.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zeltest {

// Whether an executable of that name is on the PATH.
bool ProgramInstalled(const std::string& name);

namespace detail {

// A program run in the background. It dies with the test process, and the
// object stops it (SIGTERM, then SIGKILL) when it goes away. `handedFd`, when
// not -1, becomes the program's descriptor 3. Throws std::runtime_error when
// no process can be made; a program that cannot run exits at once.
class BackgroundProcess {
public:
    explicit BackgroundProcess(std::vector<std::string> command, int handedFd = -1);
    ~BackgroundProcess() { Stop(); }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    void Stop();

private:
    pid_t m_pid = -1;
};

} // namespace detail

class XvfbServer {
public:
    // Starts Xvfb with one screen of that size and depth and waits until it
    // accepts connections. Throws std::runtime_error when no display number
    // works within a few seconds.
    explicit XvfbServer(std::string screen = "1280x1024x24");

    // Starts a program that runs as long as the server, such as a window
    // manager; it is stopped first. The caller waits for it to be ready.
    void RunAlongside(std::vector<std::string> command);

    // The value for DISPLAY, such as ":417".
    const std::string& Display() const { return m_display; }

private:
    bool TryStart(int number);

    std::string m_screen;
    std::string m_display;
    // Members go in reverse order: the companions stop before the server.
    std::optional<detail::BackgroundProcess> m_server;
    std::vector<std::unique_ptr<detail::BackgroundProcess>> m_companions;
};

} // namespace zeltest

// Skips the current test when Xvfb is not installed.
#define ZEL_REQUIRE_XVFB()                                                                        \
    do {                                                                                          \
        if (!::zeltest::ProgramInstalled("Xvfb"))                                                 \
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); needs a real X server"; \
    } while (0)

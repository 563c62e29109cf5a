// A station in the background: `zelmon run` as a child process with its own
// settings store and the C locale, its output collected in files, that the
// test can wait for or kill like a station that dies. It dies with the test
// process and is killed when the object goes away.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zeltest {

class StationProcess {
public:
    // Starts zelmon with the arguments. Throws std::runtime_error when it cannot be started.
    StationProcess(const std::vector<std::string>& arguments, const std::filesystem::path& registry,
                   const std::filesystem::path& outputFolder, const std::string& name);
    ~StationProcess();
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // The exit code once it ended; -1 when it was killed, or still runs after `timeout` (then it is killed).
    int Wait(std::chrono::milliseconds timeout);
    // SIGKILL: no chance to say goodbye.
    void Kill();

    std::string Out() const;
    std::string Err() const;

private:
    pid_t m_pid = -1;
    int m_exitCode = -1;
    std::filesystem::path m_out;
    std::filesystem::path m_err;
};

} // namespace zeltest

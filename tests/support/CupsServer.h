// A private CUPS server for the printing tests: the system's cupsd run as the
// test's own user in a temporary folder of its own, listening on a Unix
// socket there and nowhere else, with its queues printing into PDF files in
// that folder. While it lives, every CUPS client of the test process (Qt's
// printing included) and the programs the test starts talk to it alone.
#pragma once

#include "XvfbServer.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeltest {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs a program to its end and collects its output. Exit code 127 when it
// cannot be run; the program is killed and -1 returned when it runs longer
// than `timeout`.
ProgramResult RunProgram(const std::vector<std::string>& command,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The path of a program on the PATH or in the administrators' folders
// (/usr/sbin, /sbin: cupsd and lpadmin live there); empty when absent.
std::string FindProgram(const std::string& name);

// cupsd is missing or did not come up; the message says why.
class CupsUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CupsServer {
public:
    // Starts cupsd and waits until it accepts connections; points
    // CUPS_SERVER at it. Throws CupsUnavailable.
    CupsServer();
    // Stops the server, restores CUPS_SERVER and removes the folder.
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Adds an enabled queue whose jobs come out as PDF files: the CUPS
    // filters make each job a PDF of the chosen page size, written to the
    // returned path (each job replaces the last). Its driver offers the page
    // sizes Letter, Legal, A3, A4 and A5, the input slots Upper, Lower and
    // Manual and 300 and 600 dpi, with no unprintable margins. Throws
    // std::runtime_error when the queue cannot be added.
    std::filesystem::path AddPdfQueue(const std::string& name);

    // Waits until the queue has `count` finished jobs (completed, aborted or
    // cancelled); false when `timeout` passes first.
    bool WaitForFinishedJobs(const std::string& queue, int count, std::chrono::milliseconds timeout) const;

    // The server's log: the options each job was given and why one failed.
    std::string Log() const;
    const std::string& Socket() const { return m_socket; }

private:
    void WriteConfiguration() const;
    void WaitUntilListening();

    std::filesystem::path m_folder;
    std::string m_socket;
    std::optional<std::string> m_previousServer;
    std::optional<detail::BackgroundProcess> m_cupsd;
};

} // namespace zeltest

// Starts `server` (a std::optional<CupsServer>), or skips the current test
// when cupsd is not there or cannot start here.
#define ZEL_START_CUPS_OR_SKIP(server)                                                          \
    do {                                                                                        \
        try {                                                                                   \
            (server).emplace();                                                                 \
        } catch (const ::zeltest::CupsUnavailable& unavailable) {                               \
            GTEST_SKIP() << "no private CUPS server (Debian packages cups-daemon, cups-client, " \
                            "cups-filters): "                                                    \
                         << unavailable.what();                                                 \
        }                                                                                       \
    } while (0)

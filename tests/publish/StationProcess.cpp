/*
 * Runs zelmon as a child process with the environment built for the given settings store, stdin
 * from /dev/null, and stdout and stderr in files named after `name`. It then keeps the child's pid
 * until Wait or Kill reaps it. While m_pid is above zero, the child has not been reaped; Wait and
 * Kill both set it to -1 after reaping, so the destructor's Kill does nothing for a child that has
 * already ended.
 */
#include "StationProcess.h"

#include "apps/ZelmonProcess.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace zeltest {

StationProcess::StationProcess(const std::vector<std::string>& arguments, const std::filesystem::path& registry,
                               const std::filesystem::path& outputFolder, const std::string& name)
    : m_out(outputFolder / (name + ".out")), m_err(outputFolder / (name + ".err"))
{
    // Strings and pointer arrays are built before fork because the child may only make
    // async-signal-safe calls. The pointers point into argv and environment, which stay alive
    // until execve.
    std::vector<std::string> argv{ZelmonProgram().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(registry.string());
    std::vector<char*> argvPointers;
    for (std::string& text : argv)
        argvPointers.push_back(text.data());
    argvPointers.push_back(nullptr);
    std::vector<char*> environmentPointers;
    for (std::string& text : environment)
        environmentPointers.push_back(text.data());
    environmentPointers.push_back(nullptr);

    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    // Forks only when all three files opened; otherwise the descriptors that did open are closed
    // and the constructor throws.
    m_pid = (in >= 0 && out >= 0 && err >= 0) ? fork() : -1;
    if (m_pid == 0) {
        // Only async-signal-safe calls: the test process has threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
        _exit(127);
    }
    // The parent's copies are closed; in the child, the dup2 copies do not carry O_CLOEXEC, so
    // they survive the exec.
    for (const int fd : {in, out, err})
        if (fd >= 0)
            close(fd);
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

StationProcess::~StationProcess()
{
    Kill();
}

int StationProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // A child ended by a signal reports -1, the same as a killed one.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Kill();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_exitCode;
}

void StationProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    // The blocking waitpid reaps the killed child and is retried only when a signal interrupts it.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_exitCode = -1;
}

std::string StationProcess::Out() const
{
    return ReadBytes(m_out);
}

std::string StationProcess::Err() const
{
    return ReadBytes(m_err);
}

} // namespace zeltest

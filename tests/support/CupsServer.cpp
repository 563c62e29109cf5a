/*
 * Starts the system cupsd in a private temporary folder, configured to listen only on a Unix
 * socket inside it, and sends this process's CUPS clients to that socket until the server object
 * is destroyed. The constructor finds cupsd, makes the folder, writes both configuration files,
 * launches cupsd and polls the socket until a connect succeeds. Only then does it change
 * CUPS_SERVER, both in the environment and in an already loaded libcups. Queues are added and jobs
 * counted by running lpadmin and lpstat through RunProgram, which forks, captures combined output
 * through a pipe and enforces a deadline. The destructor undoes the environment change and deletes
 * the folder.
 */
#include "CupsServer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace zeltest {
namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

// WaitUntilListening gives up after this limit, polling every kPollInterval: 10 s at 20 ms is at
// most about 500 connection attempts.
constexpr auto kStartTimeout = 10s;
constexpr auto kPollInterval = 20ms;

// The test queues' driver: the CUPS filters turn every job into a PDF for the
// chosen page size ("application/vnd.cups-pdf"), and no further filter runs,
// so the device receives that PDF. Zero margins: the printable area is the page.
constexpr const char* kPdfDriver = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZELPDF.PPD"
*Manufacturer: "ZELMonitor tests"
*Product: "(PDF file)"
*ModelName: "ZELMonitor test PDF printer"
*ShortNickName: "ZELMonitor test PDF"
*NickName: "ZELMonitor test PDF printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Legal/Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Legal/Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea Letter/Letter: "0 0 612 792"
*ImageableArea Legal/Legal: "0 0 612 1008"
*ImageableArea A3/A3: "0 0 842 1191"
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea A5/A5: "0 0 420 595"
*DefaultPaperDimension: A4
*PaperDimension Letter/Letter: "612 792"
*PaperDimension Legal/Legal: "612 1008"
*PaperDimension A3/A3: "842 1191"
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: ""
*Resolution 600dpi/600 dpi: ""
*CloseUI: *Resolution
)PPD";

// Throws CupsUnavailable when the stream cannot be flushed, which covers a file that could not be
// opened as well as a failed write; AddPdfQueue therefore throws this type too for an unwritable
// driver file.
void WriteText(const stdfs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw CupsUnavailable("cannot write " + file.string());
}

// Gives empty text when the file cannot be opened, such as a log cupsd has not created yet, so Log
// does not throw for a missing file.
std::string ReadText(const stdfs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// libcups reads CUPS_SERVER once per thread and keeps what it read; a libcups
// this process has already loaded (Qt's CUPS plugin links it) is told directly.
void TellLoadedCupsLibrary(const char* server)
{
    // RTLD_NOLOAD returns a handle only when libcups is already mapped into the process and never
    // loads it; the dlclose below drops the reference this call added.
    void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;  // not loaded yet: it reads CUPS_SERVER when it is
    using SetServer = void (*)(const char*);
    // Looked up at run time, so nothing here calls into libcups unless it is already present; when
    // the symbol is absent nothing changes.
    if (auto setServer = reinterpret_cast<SetServer>(dlsym(library, "cupsSetServer")))
        setServer(server);
    dlclose(library);
}

bool Accepts(const std::string& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Zero-initialised, so copying at most sizeof sun_path - 1 bytes always leaves a terminating
    // NUL; the constructor keeps the path shorter than that anyway.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // A successful connect means cupsd has bound the socket and is listening; the connection is
    // closed at once, so each probe costs cupsd one empty client.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

ProgramResult RunProgram(const std::vector<std::string>& command, std::chrono::milliseconds timeout)
{
    // The argument copies and the argv pointer array are built before fork, because the child of a
    // threaded process may only make async-signal-safe calls and so must not allocate.
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    // O_CLOEXEC keeps both pipe ends out of programs started by other threads; in the child the
    // dup2 copies on standard output and error drop that flag, so only those survive the exec.
    if (command.empty() || pipe2(output, O_CLOEXEC) != 0)
        return {127, "cannot run an empty command or make a pipe"};

    const pid_t child = fork();
    if (child < 0) {
        close(output[0]);
        close(output[1]);
        return {127, "fork failed"};
    }
    if (child == 0) {
        // Only async-signal-safe calls here: the test process has threads.
        const int quiet = open("/dev/null", O_RDONLY);
        if (quiet >= 0)
            dup2(quiet, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails, for instance a missing program or an empty path; 127 is
        // the same code returned for a failed pipe or fork.
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file: the pipe stays
    // open while any writer holds it.
    close(output[1]);

    ProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timedOut = false;
    // Reads until end of file or the deadline; poll is given only the time left, so the whole
    // loop, not each read, is bounded by timeout.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{output[0], POLLIN, 0};
        const int polled = poll(&readable, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            // A poll result of 0 means the deadline passed with no data; a negative result other
            // than EINTR stops reading without counting as a timeout.
            timedOut = polled == 0;
            break;
        }
        char buffer[4096];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    // Only a timed-out child is killed; otherwise waitpid waits for it to exit.
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Worked cases: exit(3) gives 3, death by a signal gives -1, and a timeout gives -1 whatever
    // status the SIGKILL produced.
    result.exitCode = timedOut ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // The administrators' folders are appended after PATH, so a program on PATH wins; with PATH
    // unset the search order is /usr/bin, /bin, /usr/sbin, /sbin.
    std::istringstream folders(std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const stdfs::path candidate = stdfs::path(folder) / name;
        std::error_code ignored;
        // Empty entries, as from "::" or a trailing colon, are skipped instead of meaning the
        // current folder; the candidate must be a regular file the user may execute.
        if (!folder.empty() && stdfs::is_regular_file(candidate, ignored) && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

CupsServer::CupsServer()
{
    const std::string cupsd = FindProgram("cupsd");
    if (cupsd.empty())
        throw CupsUnavailable("cupsd is not installed");

    // A socket path has room for about a hundred bytes: a long TMPDIR gives way to /tmp.
    stdfs::path base = stdfs::temp_directory_path();
    // The whole socket path plus its NUL must fit sun_path, and the folder and socket names add 25
    // characters to the base: a 90-character base gives 115, which exceeds Linux's 108-byte
    // sun_path and falls back to /tmp.
    if ((base / "zelcups-XXXXXX" / "cups.sock").string().size() >= sizeof(sockaddr_un::sun_path))
        base = "/tmp";
    std::string folder = (base / "zelcups-XXXXXX").string();
    // mkdtemp replaces the six X's in place with as many characters, so the length checked above
    // still holds, and creates the folder with mode 0700.
    if (!mkdtemp(folder.data()))
        throw CupsUnavailable("cannot create a folder for the server: " + std::string(std::strerror(errno)));
    m_folder = folder;
    // Run as root, cupsd runs its filters as the unprivileged "lp": they must
    // reach the spool and the driver below this folder.
    chmod(m_folder.c_str(), 0755);
    m_socket = (m_folder / "cups.sock").string();
    try {
        WriteConfiguration();
        // -f keeps cupsd in the foreground instead of detaching; -c and -s name the two files
        // WriteConfiguration has just written, so that call must come first.
        m_cupsd.emplace(std::vector<std::string>{cupsd, "-f", "-c", (m_folder / "etc" / "cupsd.conf").string(), "-s",
                                                 (m_folder / "etc" / "cups-files.conf").string()});
        WaitUntilListening();
    } catch (...) {
        m_cupsd.reset();
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
        throw;
    }

    // CUPS_SERVER changes only after the server accepts connections, and its earlier value is
    // saved first so the destructor can put it back or unset it.
    if (const char* previous = std::getenv("CUPS_SERVER"))
        m_previousServer = previous;
    setenv("CUPS_SERVER", m_socket.c_str(), 1);
    TellLoadedCupsLibrary(m_socket.c_str());
}

CupsServer::~CupsServer()
{
    // The server holder ends first, before the environment and the folder it works in are taken
    // away.
    m_cupsd.reset();
    if (m_previousServer)
        setenv("CUPS_SERVER", m_previousServer->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    TellLoadedCupsLibrary(nullptr);  // back to the default, read afresh
    std::error_code ignored;
    stdfs::remove_all(m_folder, ignored);
}

void CupsServer::WriteConfiguration() const
{
    // These are the folders cups-files.conf names below, plus out for the queues' PDF files;
    // create_directories throws on failure.
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out"})
        stdfs::create_directories(m_folder / sub);
    const auto at = [this](const char* sub) { return (m_folder / sub).string(); };
    // The socket only: no network port, no printer sharing or discovery, and
    // every operation open to whoever can reach the socket.
    WriteText(m_folder / "etc" / "cupsd.conf",
              "Listen " + m_socket +
                  "\n"
                  "Browsing No\n"
                  "BrowseLocalProtocols none\n"
                  "WebInterface No\n"
                  "LogLevel debug\n"
                  "MaxLogSize 0\n"
                  "DefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // FileDevice: the queues print into files, which CUPS refuses by default.
    WriteText(m_folder / "etc" / "cups-files.conf",
              "ServerRoot " + at("etc") + "\nRequestRoot " + at("spool") + "\nTempDir " + at("spool/tmp") +
                  "\nCacheDir " + at("cache") + "\nStateDir " + at("state") + "\nAccessLog " + at("log/access_log") +
                  "\nErrorLog " + at("log/error_log") + "\nPageLog " + at("log/page_log") + "\nFileDevice Yes\n");
}

void CupsServer::WaitUntilListening()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // On giving up, the contents of error_log go into the exception, so a skipped test shows why
    // cupsd did not start.
    while (!Accepts(m_socket)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw CupsUnavailable("cupsd did not accept connections within 10 s; its log:\n" + Log());
        std::this_thread::sleep_for(kPollInterval);
    }
}

stdfs::path CupsServer::AddPdfQueue(const std::string& name)
{
    // Driver and output are named after the queue, so adding the same name twice overwrites the
    // driver file and points the queue at the same PDF.
    const stdfs::path driver = m_folder / (name + ".ppd");
    const stdfs::path output = m_folder / "out" / (name + ".pdf");
    WriteText(driver, kPdfDriver);
    const std::string lpadmin = FindProgram("lpadmin");
    if (lpadmin.empty())
        throw std::runtime_error("lpadmin is not installed (Debian package cups-client)");
    const ProgramResult added = RunProgram(
        {lpadmin, "-h", m_socket, "-p", name, "-E", "-v", "file://" + output.string(), "-P", driver.string()});
    // std::runtime_error rather than CupsUnavailable, so the skip macro does not catch it and the
    // test fails with lpadmin's output.
    if (added.exitCode != 0)
        throw std::runtime_error("lpadmin could not add the queue " + name + ": " + added.output);
    return output;
}

bool CupsServer::WaitForFinishedJobs(const std::string& queue, int count, std::chrono::milliseconds timeout) const
{
    // Looked up once; when lpstat is missing each RunProgram fails with no output, no lines are
    // counted, and the loop returns false on its first pass unless count is 0 or less.
    const std::string lpstat = FindProgram("lpstat");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One line per job that has reached its end.
        const ProgramResult jobs = RunProgram({lpstat, "-h", m_socket, "-W", "completed", "-o", queue});
        std::istringstream lines(jobs.output);
        int finished = 0;
        for (std::string line; std::getline(lines, line);)
            finished += line.rfind(queue + "-", 0) == 0 ? 1 : 0;
        // At least count, not exactly: finished jobs left from earlier in the test also satisfy
        // the wait.
        if (finished >= count)
            return true;
        if (lpstat.empty() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string CupsServer::Log() const
{
    // error_log gets each job's details because cupsd.conf sets LogLevel debug; empty until cupsd
    // has written it.
    return ReadText(m_folder / "log" / "error_log");
}

} // namespace zeltest

#include "MosquittoBroker.h"
#include "CupsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace zeltest {
namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

// Start waits this long for every listener; the message it throws states the same 10 s.
constexpr auto kStartTimeout = 10s;

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Both port and address go into network byte order; port 0 lets bind choose an unused one,
    // which FreeLoopbackPort relies on.
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw MosquittoUnavailable("no socket for a free port");
    // Binding to port 0 makes the kernel pick an unused port and getsockname reports which; the
    // socket is closed before returning, so the port is only known to be unused at that moment.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    if (!bound)
        throw MosquittoUnavailable("no free loopback port");
    return ntohs(address.sin_port);
}

bool LoopbackAccepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = Loopback(port);
    // A refused connect means no listener yet; a connection that succeeds is closed at once.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

MosquittoBroker::MosquittoBroker(Options options)
{
    m_program = FindProgram("mosquitto");
    if (m_program.empty())
        throw MosquittoUnavailable("mosquitto is not installed");
    std::string folder = (stdfs::temp_directory_path() / "zelmqtt-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        throw MosquittoUnavailable("cannot create a folder for the broker: " + std::string(std::strerror(errno)));
    m_folder = folder;
    m_port = FreeLoopbackPort();
    // The websockets port is chosen only when pages are served; otherwise m_webPort stays 0, which
    // Start and WebPort read as no websockets listener.
    if (!options.httpDir.empty())
        m_webPort = FreeLoopbackPort();

    // Run as root, mosquitto would change to the user "mosquitto", who cannot enter this folder.
    const passwd* user = getpwuid(geteuid());
    std::ostringstream config;
    config << "per_listener_settings false\n";
    if (options.user.empty()) {
        config << "allow_anonymous true\n";
    } else {
        const std::string passwd = FindProgram("mosquitto_passwd");
        const std::string file = (m_folder / "passwd").string();
        // -b takes the password from the command line and -c creates the file; the folder is
        // removed here because the cleanup below only covers Start.
        if (passwd.empty() ||
            RunProgram({passwd, "-b", "-c", file, options.user, options.password}).exitCode != 0) {
            std::error_code ignored;
            stdfs::remove_all(m_folder, ignored);
            throw MosquittoUnavailable("mosquitto_passwd cannot write a password file");
        }
        // Anonymous clients are refused, so only the user written to the file can connect.
        config << "allow_anonymous false\npassword_file " << file << "\n";
    }
    // Names the current effective user, or root when it has no passwd entry, so mosquitto runs as
    // that user and can reach the folder.
    config << "user " << (user ? user->pw_name : "root") << "\n"
           << "log_dest file " << (m_folder / "mosquitto.log").string() << "\n"
           << "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
           << "connection_messages true\n"
           << "listener " << m_port << " 127.0.0.1\n";
    if (m_webPort != 0)
        config << "listener " << m_webPort << " 127.0.0.1\nprotocol websockets\nhttp_dir "
               << stdfs::absolute(options.httpDir).string() << "\n";
    // The persistence data lives in the folder, so it survives Stop and Start but not the object.
    if (options.persistence)
        config << "persistence true\npersistence_location " << m_folder.string() << "/\n";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Start launches mosquitto.
    std::ofstream(m_folder / "mosquitto.conf") << config.str();
    try {
        Start();
    } catch (...) {
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
        throw;
    }
}

MosquittoBroker::~MosquittoBroker()
{
    m_process.reset();
    std::error_code ignored;
    stdfs::remove_all(m_folder, ignored);
}

void MosquittoBroker::Stop()
{
    m_process.reset();
}

void MosquittoBroker::Start()
{
    // Drops any earlier process holder first, so calling Start twice never leaves two holders.
    m_process.reset();
    m_process.emplace(std::vector<std::string>{m_program, "-c", (m_folder / "mosquitto.conf").string()});
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // The MQTT port and, when configured, the websockets port must both accept before Start
    // returns.
    while (!LoopbackAccepts(m_port) || (m_webPort != 0 && !LoopbackAccepts(m_webPort))) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The process is dropped before throwing, so a failed Start leaves the broker stopped
            // while its log can still be read.
            m_process.reset();
            throw MosquittoUnavailable("mosquitto did not accept connections within 10 s; its log:\n" + Log());
        }
        std::this_thread::sleep_for(20ms);
    }
}

std::string MosquittoBroker::Log() const
{
    // Gives empty text when mosquitto has not created the log yet.
    std::ifstream in(m_folder / "mosquitto.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zeltest

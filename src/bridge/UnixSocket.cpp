#include "bridge/UnixSocket.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel::bridge {

namespace {

constexpr const char* kSource = "zelmon host";

int32_t FileErrorNumber(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return err::kPermissionDenied;
    case EADDRINUSE:
    case EEXIST: return err::kFileAlreadyExists;
    default: return err::kPathFileAccessError;
    }
}

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    const int error = errno;
    throw Error(FileErrorNumber(error), kSource, "Cannot " + what + " " + path + ": " + std::strerror(error));
}

sockaddr_un Address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        throw Error(err::kPathFileAccessError, kSource,
                    "A socket path must have 1 to " + std::to_string(sizeof address.sun_path - 1) +
                        " bytes: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

FileDescriptor NewSocket(const std::string& path)
{
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen())
        Fail(path, "create a socket for");
    return fd;
}

// A socket nobody listens on is left over from a bridge that ended without
// removing it, and goes; anything else at the path stays and stops us.
void RemoveStaleSocket(const std::string& path, const sockaddr_un& address)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        Fail(path, "look at");
    }
    if (!S_ISSOCK(status.st_mode))
        throw Error(err::kFileAlreadyExists, kSource, path + " exists and is not a socket; it is left as it is");
    const FileDescriptor probe = NewSocket(path);
    if (::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        throw Error(err::kFileAlreadyExists, kSource, "Another program listens on " + path);
    if (errno != ECONNREFUSED)
        Fail(path, "connect to");
    if (::unlink(path.c_str()) != 0)
        Fail(path, "remove the old socket");
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FileDescriptor::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

UnixSocketListener::UnixSocketListener(std::string path) : m_path(std::move(path))
{
    const sockaddr_un address = Address(m_path);
    RemoveStaleSocket(m_path, address);
    FileDescriptor listening = NewSocket(m_path);
    // Only the user may connect: the socket is created without other rights,
    // rather than narrowed after others could have connected.
    const mode_t previous = ::umask(0177);
    const int bound = ::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0)
        Fail(m_path, "create the socket");
    if (::listen(listening.Get(), 1) != 0) {
        const int error = errno;
        ::unlink(m_path.c_str());
        errno = error;
        Fail(m_path, "listen on");
    }
    m_listening = std::move(listening);
}

UnixSocketListener::~UnixSocketListener()
{
    m_listening.Close();
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        ::unlink(m_path.c_str());
}

FileDescriptor UnixSocketListener::AcceptOne()
{
    int connection = -1;
    do {
        connection = ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection < 0 && errno == EINTR);
    if (connection < 0)
        Fail(m_path, "accept a connection on");
    m_listening.Close();
    return FileDescriptor(connection);
}

} // namespace zel::bridge

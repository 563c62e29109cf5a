#include "bridge/UnixSocket.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <fcntl.h>
#include <poll.h>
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
// removing it, and goes; anything else at the path stays and stops us. Only
// the owner of the path's lock looks, so the probe never reaches a bridge.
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

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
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

UnixSocketListener::UnixSocketListener(std::string path) : m_path(std::move(path)), m_lockPath(m_path + ".lock")
{
    const sockaddr_un address = Address(m_path);
    Lock();
    RemoveStaleSocket(m_path, address);
    FileDescriptor listening = NewSocket(m_path);
    // Only the user may connect: the socket is created without other rights,
    // rather than narrowed after others could have connected.
    const mode_t previous = ::umask(0177);
    const int bound = ::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0)
        Fail(m_path, "create the socket");
    struct stat created {};
    if (::lstat(m_path.c_str(), &created) == 0) {
        m_device = created.st_dev;
        m_inode = created.st_ino;
    }
    // Waited on with poll: an accept never blocks on a host that gave up meanwhile.
    const int flags = ::fcntl(listening.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(listening.Get(), F_SETFL, flags | O_NONBLOCK) != 0 || ::listen(listening.Get(), 1) != 0) {
        const int error = errno;
        ::unlink(m_path.c_str());
        errno = error;
        Fail(m_path, "listen on");
    }
    m_listening = std::move(listening);
}

void UnixSocketListener::Lock()
{
    while (true) {
        FileDescriptor lock(::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
        if (!lock.IsOpen())
            Fail(m_lockPath, "create the lock file");
        struct stat opened {};
        if (::fstat(lock.Get(), &opened) != 0)
            Fail(m_lockPath, "look at");
        if (!S_ISREG(opened.st_mode))
            throw Error(err::kFileAlreadyExists, kSource, m_lockPath + " exists and is not a file; it is left as it is");
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(lock.Get(), F_OFD_SETLK, &whole) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                throw Error(err::kFileAlreadyExists, kSource, "Another bridge serves " + m_path);
            Fail(m_lockPath, "lock");
        }
        // Its owner may have removed the file between the open and the lock:
        // a lock on a file no longer at the path guards nothing.
        struct stat named {};
        if (::lstat(m_lockPath.c_str(), &named) == 0 && SameFile(opened, named)) {
            m_lock = std::move(lock);
            return;
        }
    }
}

UnixSocketListener::~UnixSocketListener()
{
    // Only the socket created here: a path taken over meanwhile (by hand)
    // stays with whoever took it.
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_dev == m_device &&
        status.st_ino == m_inode)
        ::unlink(m_path.c_str());
    m_listening.Close();
    struct stat opened {};
    struct stat named {};
    if (m_lock.IsOpen() && ::fstat(m_lock.Get(), &opened) == 0 && ::lstat(m_lockPath.c_str(), &named) == 0 &&
        SameFile(opened, named))
        ::unlink(m_lockPath.c_str());
    m_lock.Close();
}

FileDescriptor UnixSocketListener::AcceptOne(int stopFd)
{
    while (true) {
        pollfd waits[2] = {{m_listening.Get(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            Fail(m_path, "wait for a host on");
        }
        if (waits[1].revents != 0)
            return FileDescriptor();
        if (waits[0].revents == 0)
            continue;
        const int connection = ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED)
                continue;
            Fail(m_path, "accept a connection on");
        }
        // Listening ends, but the socket stays bound: further hosts are
        // refused, and the path does not look left over to anyone. A host
        // that got in line meanwhile is let go at once.
        ::shutdown(m_listening.Get(), SHUT_RD);
        for (int late = -1; (late = ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            ::close(late);
        return FileDescriptor(connection);
    }
}

} // namespace zel::bridge

// The Unix-domain socket `zelmon host --socket PATH` serves one host on:
// created so that only the user can reach it (mode 0600). Who owns the path
// is decided by a lock file beside it (PATH.lock, an open-file-description
// lock held for the listener's life), never by probing the socket: the
// owner alone replaces a socket left over at the path, and removes only the
// socket it created.
#pragma once

#include <sys/types.h>

#include <string>

namespace zel::bridge {

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

private:
    int m_fd = -1;
};

class UnixSocketListener {
public:
    // Takes the path and listens at it. Raises zel::Error 58 when another
    // bridge owns the path or something else is there (a file, or a socket
    // another program listens on), 76 when its folder does not exist, 70
    // when it may not be created, 75 for any other failure (a path too long
    // for a socket among them).
    explicit UnixSocketListener(std::string path);
    // Removes the socket file if it is still the one created here, then the
    // lock file, and lets go of the path.
    ~UnixSocketListener();
    UnixSocketListener(const UnixSocketListener&) = delete;
    UnixSocketListener& operator=(const UnixSocketListener&) = delete;

    const std::string& Path() const { return m_path; }
    // Waits for a host to connect and returns its connection; an empty one
    // when `stopFd` became readable first. The socket stays where it is and
    // refuses further hosts while this one is served. Raises zel::Error when
    // the wait fails.
    FileDescriptor AcceptOne(int stopFd);

private:
    void Lock();

    std::string m_path;
    std::string m_lockPath;
    FileDescriptor m_lock;
    FileDescriptor m_listening;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace zel::bridge

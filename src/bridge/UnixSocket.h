// The Unix-domain socket `zelmon host --socket PATH` serves one host on:
// created so that only the user can reach it (mode 0600), refusing to
// replace anything at the path but a socket nobody listens on any more, and
// removed again when the listener goes.
#pragma once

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
    // Listens at path. Raises zel::Error 58 when something else is there (a
    // file, or a socket another process listens on), 76 when its folder does
    // not exist, 70 when it may not be created, 75 for any other failure
    // (a path too long for a socket among them).
    explicit UnixSocketListener(std::string path);
    // Stops listening and removes the socket file.
    ~UnixSocketListener();
    UnixSocketListener(const UnixSocketListener&) = delete;
    UnixSocketListener& operator=(const UnixSocketListener&) = delete;

    const std::string& Path() const { return m_path; }
    // Waits for a host to connect and returns its connection. Listening stops
    // then: a second host is refused while the first is served.
    FileDescriptor AcceptOne();

private:
    std::string m_path;
    FileDescriptor m_listening;
};

} // namespace zel::bridge

// The exclusive lock every station holds while it files into a history
// folder: an open-file-description lock on the file "History.lck" beside
// History.log. The system drops it when the holder closes the file or dies,
// so a station killed while filing never blocks the others.
#pragma once

#include <chrono>
#include <string>

namespace zel::detail {

class FolderLock {
public:
    // Takes the lock of the folder (a host path), polling until the timeout.
    // Throws zel::Error saying why when it is not had: 70 when another
    // station holds it that long or the folder's file system offers no
    // locks, 76 when the folder is gone, 70 when the lock file cannot be
    // opened for writing.
    static FolderLock Acquire(const std::string& sDirectory, std::chrono::milliseconds timeout);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Releases the lock (closing the file releases it).
    ~FolderLock();

    // The lock file's host path.
    static std::string LockFile(const std::string& sDirectory);

private:
    explicit FolderLock(int fd) : m_fd(fd) {}

    int m_fd;
};

} // namespace zel::detail

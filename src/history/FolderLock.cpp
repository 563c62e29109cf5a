#include "history/FolderLock.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/modUtilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace zel::detail {

namespace {

constexpr const char* kSource = "History.Lock";
constexpr std::chrono::milliseconds kPollInterval{20};

// The lock file is as writable as the folder: every station that may file
// into the folder must be able to open it for writing, which a write lock
// needs, whatever its user's umask.
mode_t LockFileMode(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return 0644;
    return (info.st_mode & 0666) | 0600;
}

int OpenLockFile(const std::string& sDirectory, const std::string& file)
{
    const auto native = fs::NativePath(file);
    // O_NOFOLLOW: a link planted under the lock file's name is refused, not followed.
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    const mode_t mode = LockFileMode(native.parent_path());
    int fd = ::open(native.c_str(), kFlags | O_CREAT | O_EXCL, mode);
    if (fd >= 0)
        ::fchmod(fd, mode);
    else if (errno == EEXIST)
        fd = ::open(native.c_str(), kFlags);
    if (fd >= 0)
        return fd;
    const int error = errno;
    // A folder that exists but takes no files (/proc answers ENOENT) is no missing path.
    std::error_code ignored;
    if ((error == ENOENT || error == ENOTDIR) && !std::filesystem::is_directory(native.parent_path(), ignored))
        throw Error(err::kPathNotFound, kSource, "Path not found: " + sDirectory);
    throw Error(err::kPermissionDenied, kSource,
                "The history folder's lock file cannot be opened for writing (" + std::string(std::strerror(error)) +
                    "): " + file);
}

std::string Duration(std::chrono::milliseconds time)
{
    if (time < std::chrono::seconds(1))
        return std::to_string(time.count()) + " ms";
    return std::to_string(std::chrono::round<std::chrono::seconds>(time).count()) + " s";
}

bool IsHeldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES || error == EINTR;
}

} // namespace

std::string FolderLock::LockFile(const std::string& sDirectory)
{
    return CombinePath(sDirectory, "History.lck");
}

FolderLock FolderLock::Acquire(const std::string& sDirectory, std::chrono::milliseconds timeout)
{
    if (sDirectory.empty())
        throw Error(err::kPathNotFound, kSource, "Path not found: no history folder");
    const std::string file = LockFile(sDirectory);
    FolderLock lock(OpenLockFile(sDirectory, file));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;  // from 0 to the end, however long the file grows
        if (::fcntl(lock.m_fd, F_OFD_SETLK, &whole) == 0)
            return lock;
        const int error = errno;
        // ENOLCK can be a lock server that is briefly unreachable: try again until the time is up.
        if (!IsHeldElsewhere(error) && error != ENOLCK)
            throw Error(err::kPermissionDenied, kSource,
                        "The history folder's file system offers no file locks (" + std::string(std::strerror(error)) +
                            "): " + file);
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!IsHeldElsewhere(error))
                throw Error(err::kPermissionDenied, kSource,
                            "The history folder's lock cannot be taken (" + std::string(std::strerror(error)) +
                                "): " + file);
            throw Error(err::kPermissionDenied, kSource,
                        "Another station kept the history folder locked for more than " + Duration(timeout) + ": " +
                            file);
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace zel::detail

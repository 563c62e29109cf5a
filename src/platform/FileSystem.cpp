/*
 * Turns host paths, with either separator and an optional drive letter mapped through the
 * "Platform\Drives" settings key, into native paths, and does the file reads, writes, tests and
 * deletes on them. Each operation starts with NativePath. Failed system calls go through
 * ThrowFileError, which maps errno to the classic numbers and, for a missing path with a drive,
 * adds where the drive points. ReadNativeFile reads a regular file whole under a size cap, and
 * WriteFileAtomically replaces a file by renaming a synced temporary. The FileDescriptor guard
 * closes each descriptor on every exit path.
 */
#include "FileSystem.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "RegEntry.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

namespace zel::fs {

namespace {

// The native root of a drive letter, empty when the letter is not mapped.
std::string DriveRoot(char letter)
{
    RegEntry drives;
    // An absent key means no letter is mapped, so OpenKey runs only when the key is there.
    if (!drives.TestKey("Platform\\Drives"))
        return {};
    drives.OpenKey("Platform\\Drives");
    // The letter is upper-cased, so "c:" and "C:" read the same value.
    return drives.GetString(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))));
}

// A missing host path with a drive says where the drive points, or how to
// map it: without that, "C:\..." not found leaves a newcomer guessing.
std::string WithDrive(std::string_view path)
{
    std::string text(path);
    // Only a letter followed by ":" counts as a drive; any other path comes back unchanged.
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
        return text;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    std::string root;
    try {
        root = DriveRoot(letter);
    } catch (const Error&) {
        // an unusable settings store maps no drive
    }
    // For example, "D:\shows\a.txt" with no D mapping gets the hint to map D with the command
    // line.
    if (root.empty())
        return text + " (drive " + letter + ": is not mapped to a folder; map it with: zelmon reg set 'Platform\\Drives' " +
               letter + " /FOLDER)";
    return text + " (drive " + letter + ": is " + root + ")";
}

[[noreturn]] void ThrowFileError(int errorNumber, const char* source, std::string_view path)
{
    switch (errorNumber) {
    // ENOENT does not say which part is missing. A parent that exists but is not a folder means
    // error 76; otherwise the file itself is missing, error 53.
    case ENOENT: {
        // Tell a missing file from a missing folder, as the classic numbers do.
        const auto parent = NativePath(path).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent))
            throw Error(err::kPathNotFound, source, "Path not found: " + WithDrive(path));
        throw Error(err::kFileNotFound, source, "File not found: " + WithDrive(path));
    }
    case ENOTDIR:
        throw Error(err::kPathNotFound, source, "Path not found: " + WithDrive(path));
    case EACCES:
    case EPERM:
    case EROFS:
        throw Error(err::kPermissionDenied, source, "Permission denied: " + std::string(path));
    default:
        // Any other errno also becomes 70, with the system's message for it ahead of the path.
        throw Error(err::kPermissionDenied, source, std::string(std::strerror(errorNumber)) + ": " + std::string(path));
    }
}

// Closes a descriptor when it goes away.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Hands the descriptor out and disarms the destructor, so the caller can close it and check
    // what close returns.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

std::filesystem::path NativePath(std::string_view path)
{
    // A NUL is refused first, since the C calls below would see only the part before it.
    if (path.find('\0') != std::string_view::npos)
        throw Error(err::kInvalidProcedureCall, "FileSystem",
                    "Invalid procedure call or argument: a file name holding a NUL character");
    std::string native(path);
    // For example, "C:data\a.ini" with C mapped to "/srv/c" gives "/srv/c/data\a.ini", then
    // "/srv/c/data/a.ini" after the separator pass.
    if (native.size() >= 2 && native[1] == ':' && std::isalpha(static_cast<unsigned char>(native[0]))) {
        std::string root;
        try {
            root = DriveRoot(native[0]);
        } catch (const Error&) {
            // an unusable settings store maps no drive
        }
        if (root.empty())
            root = std::string("/nonexistent-drive-") + static_cast<char>(std::toupper(static_cast<unsigned char>(native[0])));
        std::string rest = native.substr(2);
        if (!rest.empty() && rest.front() != '\\' && rest.front() != '/')
            rest.insert(0, "/");
        native = root + rest;
    }
    // Backslashes turn into slashes only after the drive step, so a "\" right after "X:" already
    // counted as the separator there.
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool FileExists(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        const auto native = NativePath(path);
        const std::string name = native.filename().string();
        // Without "*" or "?" in the last component this is a plain status check, and any error
        // counts as absent.
        if (name.find_first_of("*?") == std::string::npos) {
            std::error_code error;
            const auto status = std::filesystem::status(native, error);
            return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
        }
        std::error_code error;
        // With a wildcard, the parent folder (or the current one) is scanned and each non-folder
        // name is matched by fnmatch. FNM_PERIOD keeps "*" and "?" from matching a leading dot.
        const auto folder = native.has_parent_path() ? native.parent_path() : std::filesystem::path(".");
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::error_code entryError;
            if (!entry.is_directory(entryError) &&
                fnmatch(name.c_str(), entry.path().filename().c_str(), FNM_PERIOD) == 0)
                return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool DirectoryExists(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        std::error_code error;
        // The error_code form makes a missing path, or one that cannot be examined, simply false.
        return std::filesystem::is_directory(NativePath(path), error);
    } catch (...) {
        return false;
    }
}

std::string ReadFile(std::string_view path, size_t largest)
{
    return ReadNativeFile(NativePath(path), largest, path);
}

std::string ReadNativeFile(const std::filesystem::path& native, size_t largest, std::string_view path)
{
    constexpr const char* kSource = "FileSystem.ReadFile";
    // Without O_NONBLOCK, opening a FIFO waits for a writer for good.
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0)
        ThrowFileError(errno, kSource, path);
    // fstat runs on the opened descriptor, not the path, so the checks apply to the very file that
    // will be read.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        ThrowFileError(errno, kSource, path);
    if (S_ISDIR(info.st_mode))
        throw Error(err::kPermissionDenied, kSource, "Is a folder, not a file: " + std::string(path));
    // A device or a FIFO could deliver without end, or never.
    if (!S_ISREG(info.st_mode))
        throw Error(err::kFileNotFound, kSource, "File not found: " + std::string(path) + " is not a regular file");
    const auto tooLarge = [&] {
        return Error(err::kPathFileAccessError, kSource,
                     "File too large: " + std::string(path) + " has more than " + std::to_string(largest / kMiB) +
                         " MiB, the most a file of its kind may have");
    };
    // A size above the cap is refused before any allocation.
    if (static_cast<uintmax_t>(info.st_size) > largest)
        throw tooLarge();
    // Read straight into the result: one copy, from the kernel. The file may
    // grow while it is read, and some files report no size at all. One byte
    // more than the size lets the read that finds the end do so without
    // growing the buffer (a copy of the whole file).
    std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t filled = 0;
    while (true) {
        // When the buffer is full it grows to double, at least 64 KiB, but never past largest + 1,
        // which is just enough to notice going over. For example, a file reporting size 0 starts
        // with 1 byte and grows to 65536.
        if (filled == bytes.size())
            bytes.resize(std::min(largest + 1, std::max<size_t>(2 * bytes.size(), 65536)));
        const ssize_t n = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal is retried; any other failure maps through
            // ThrowFileError.
            if (errno == EINTR)
                continue;
            ThrowFileError(errno, kSource, path);
        }
        filled += static_cast<size_t>(n);
        // The buffer never exceeds largest + 1 bytes, so more than largest bytes read means the
        // file grew past the cap.
        if (filled > largest)
            throw tooLarge();
    }
    // Drops the spare byte and any unused room.
    bytes.resize(filled);
    return bytes;
}

void WriteFileAtomically(std::string_view path, std::string_view bytes)
{
    const auto native = NativePath(path);
    const auto folder = native.has_parent_path() ? native.parent_path() : std::filesystem::path(".");
    std::random_device random;
    // The temporary sits beside the target, so rename stays within one file system. A leading dot
    // hides it from plain listings, and the random suffix keeps concurrent writers apart.
    const auto temporary = folder / ("." + native.filename().string() + ".tmp" + std::to_string(random()));

    // With O_EXCL an existing file of that name makes the open fail instead of being reused.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Get() < 0)
        ThrowFileError(errno, "FileSystem.WriteFile", path);
    // Closes and removes the temporary before throwing, so a failed write leaves the old file as
    // it was.
    const auto fail = [&](int error) {
        ::close(fd.Release());
        ::unlink(temporary.c_str());
        ThrowFileError(error, "FileSystem.WriteFile", path);
    };
    // Keep the permissions of the file being replaced.
    struct stat old {};
    // An existing target passes its mode bits to the temporary; a new file keeps 0666 less the
    // umask.
    if (::stat(native.c_str(), &old) == 0)
        ::fchmod(fd.Get(), old.st_mode & 07777);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        written += static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename, so the name never points at a partly written
    // file.
    if (::fsync(fd.Get()) != 0)
        fail(errno);
    // Released before close, so the descriptor is closed exactly once; a failing close still
    // counts as a failed write.
    if (::close(fd.Release()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ThrowFileError(error, "FileSystem.WriteFile", path);
    }
    // rename replaces the target in one step: readers see either the old file or the new one.
    if (::rename(temporary.c_str(), native.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ThrowFileError(error, "FileSystem.WriteFile", path);
    }
    // Make the rename itself durable.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened just skips this durability step.
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
}

void DeleteFile(std::string_view path)
{
    const auto native = NativePath(path);
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder is unlinked as a link rather
    // than refused.
    if (::lstat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw Error(err::kPermissionDenied, "FileSystem.DeleteFile", "Is a folder, not a file: " + std::string(path));
    // A missing file comes out as error 53 or 76 through ThrowFileError.
    if (::unlink(native.c_str()) != 0)
        ThrowFileError(errno, "FileSystem.DeleteFile", path);
}

} // namespace zel::fs

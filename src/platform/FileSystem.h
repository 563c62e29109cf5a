// The file-system boundary. Paths arrive in the host's form (either "\" or
// "/" as separator, an optional drive "X:" mapped through the settings key
// "Platform\Drives"); every file access goes through these functions and
// reports failures with the classic file error numbers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zel::fs {

// The native path of a host path. A drive letter without a mapping gives a
// path that does not exist, as a missing drive would. A path holding a NUL
// (which would end it early at the system) raises zel::Error 5.
std::filesystem::path NativePath(std::string_view path);

// True when the path names an existing file that is not a directory; a last
// component with "*" or "?" matches any such file in its folder. False on
// any error.
bool FileExists(std::string_view path);
// False for an empty path; true when the path names an existing directory.
bool DirectoryExists(std::string_view path);

// The most the system reads of a file of each kind. A file is read whole
// into memory, so a larger one is refused instead.
inline constexpr size_t kMiB = 1024 * 1024;
inline constexpr size_t kLargestSlideShow = 256 * kMiB;  // text and binary shows, snapshots
inline constexpr size_t kLargestHistoryLog = 256 * kMiB;
inline constexpr size_t kLargestScenario = 256 * kMiB;
inline constexpr size_t kLargestPicture = 64 * kMiB;
inline constexpr size_t kLargestSettingsFile = 16 * kMiB;  // INI files, .reg imports
inline constexpr size_t kLargestTextCatalog = 16 * kMiB;

// The whole file as bytes, at most `largest` of them. Opened without
// waiting (a FIFO never holds the caller up); anything but a regular file
// (a device, a FIFO, a socket) is the error of a missing file. Throws
// zel::Error 53 (missing file, or not a regular file), 76 (missing folder),
// 70 (no permission, or a folder), 75 (larger than `largest`) or 5 (a NUL
// in the path) with the path in the description.
std::string ReadFile(std::string_view path, size_t largest);
// The same for a path already native; `shown` is the path errors name.
std::string ReadNativeFile(const std::filesystem::path& native, size_t largest, std::string_view shown);
// Replaces the file with the bytes: temporary file in the same folder,
// flush, fsync, rename. On failure throws zel::Error and the old file is
// untouched.
void WriteFileAtomically(std::string_view path, std::string_view bytes);
// Throws zel::Error when the file cannot be deleted (53 when it is missing).
void DeleteFile(std::string_view path);

} // namespace zel::fs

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
// path that does not exist, as a missing drive would.
std::filesystem::path NativePath(std::string_view path);

// True when the path names an existing file that is not a directory; a last
// component with "*" or "?" matches any such file in its folder. False on
// any error.
bool FileExists(std::string_view path);
// False for an empty path; true when the path names an existing directory.
bool DirectoryExists(std::string_view path);

// The whole file as bytes. Throws zel::Error 53 (missing file), 76 (missing
// folder) or 70 (no permission) with the path in the description.
std::string ReadFile(std::string_view path);
// Replaces the file with the bytes: temporary file in the same folder,
// flush, fsync, rename. On failure throws zel::Error and the old file is
// untouched.
void WriteFileAtomically(std::string_view path, std::string_view bytes);
// Throws zel::Error when the file cannot be deleted (53 when it is missing).
void DeleteFile(std::string_view path);

} // namespace zel::fs

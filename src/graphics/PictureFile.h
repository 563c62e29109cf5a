// Finding and reading a picture file named the way slide shows name them:
// Windows separators, and (because the slide view upper-cases every picture
// path) any letter case. Shared by the metafile and bitmap components.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zel::detail {

// The file the name designates: the host path made native (separators,
// mapped drives), then each part of the path that does not exist as written
// is matched case-insensitively against its folder. Returns the native path
// when nothing matches.
std::filesystem::path ResolvePictureFile(std::string_view path);

// The whole content of the picture file. Throws zel::Error 53 (not found) or
// 70 (cannot be read), with `source` as the error source.
std::string ReadPictureFile(std::string_view path, const std::string& source);

} // namespace zel::detail

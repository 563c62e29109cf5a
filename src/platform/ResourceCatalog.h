// One language catalog file: the resource strings of one language and block
// of a thousand numbers. UTF-8 text, one "number<TAB>text" per line, with the
// escapes \n, \t and \\; blank lines and lines starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zel {

class ResourceCatalog {
public:
    // The catalog of a host path; nullopt when the file cannot be read.
    static std::optional<ResourceCatalog> Load(std::string_view path);
    // Lines that are not "number<TAB>text" are ignored.
    static ResourceCatalog Parse(std::string_view text);

    // nullptr when the catalog has no such string.
    const std::string* Find(int32_t id) const;
    size_t Size() const { return m_strings.size(); }

private:
    std::unordered_map<int32_t, std::string> m_strings;
};

} // namespace zel

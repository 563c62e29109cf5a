/*
 * Loads a language catalog into a map from number to text. Load returns nullopt when the file is
 * missing or when reading or parsing raises Error; the read is capped at fs::kLargestTextCatalog.
 * Parse drops a UTF-8 byte order mark and splits at LF, dropping a trailing CR. It keeps only
 * lines whose part before the first tab is a whole decimal number, and unescapes the rest of the
 * line.
 */
#include "ResourceCatalog.h"

#include "Error.h"
#include "FileSystem.h"

#include <charconv>

namespace zel {

namespace {

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += text[i]; break;  // not an escape: keep both
        }
    }
    return out;
}

} // namespace

std::optional<ResourceCatalog> ResourceCatalog::Load(std::string_view path)
{
    if (!fs::FileExists(path))
        return std::nullopt;
    try {
        return Parse(fs::ReadFile(path, fs::kLargestTextCatalog));
    } catch (const Error&) {
        return std::nullopt;
    }
}

ResourceCatalog ResourceCatalog::Parse(std::string_view text)
{
    ResourceCatalog catalog;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos)
            continue;
        int32_t id = 0;
        // The number must fill everything before the tab, so "12a" and " 12" are skipped, as is a
        // value too big for int32_t. A leading minus is accepted.
        const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, id);
        if (ec != std::errc() || end != line.data() + tab)
            continue;
        // When a number appears twice, the later line wins.
        catalog.m_strings[id] = Unescape(line.substr(tab + 1));
    }
    return catalog;
}

const std::string* ResourceCatalog::Find(int32_t id) const
{
    const auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

} // namespace zel

// Private profile (INI) files with the Windows semantics: sections and keys
// compare case-insensitively, names and values are trimmed, one pair of
// surrounding quotes is dropped on reading, and writing changes only the one
// line it must, keeping every other byte of the file. Files are in the code
// page (UTF-8 when they start with its byte-order mark).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class IniFile {
public:
    // Longest value a read returns, in characters.
    static constexpr size_t kMaxValueLength = 4095;

    // The value of key in section, "" when the file, section or key is missing
    // or the file cannot be read.
    static std::string Read(std::string_view file, std::string_view section, std::string_view key);
    // Writes key=value into section, creating the file, section and key as
    // needed. False when the file cannot be read or written, when it is in an
    // encoding this layer does not write (UTF-16), or when a name or the value
    // holds a line break (or "]" in a section, "=" in a key) that would change
    // the file's structure.
    static bool Write(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view value);

    // The parsed file; bytes as they are on disk.
    explicit IniFile(std::string bytes);
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    std::string Bytes() const;
    // UTF-16 files are recognised by their byte-order mark and left alone.
    bool IsWritable() const { return !m_utf16; }

private:
    struct Line {
        std::string text;    // without the line end
        std::string ending;  // "\r\n", "\n" or "" for a last line without one
    };
    std::string Decode(std::string_view bytes) const;
    std::string Encode(std::string_view utf8) const;
    std::optional<std::string> SectionOf(const Line& line) const;  // folded name
    std::optional<std::string> KeyOf(const Line& line) const;      // folded name
    // Index range [first, end) of the lines of a section; nullopt when absent.
    std::optional<std::pair<size_t, size_t>> FindSection(std::string_view section) const;

    std::vector<Line> m_lines;
    std::string m_bom;
    bool m_utf8 = false;
    bool m_utf16 = false;
};

} // namespace zel

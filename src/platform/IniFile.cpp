/*
 * Edits INI text line by line and keeps each line's own ending, so Bytes writes untouched lines
 * back byte for byte. A UTF-16 mark leaves the file as one opaque line: Get finds nothing and Set
 * refuses. A UTF-8 mark is stripped and restored by Bytes; other files are converted through
 * ToUtf8 and FromUtf8. Section and key names match after trimming and upper-casing. Read gives ""
 * on any error, and Write edits a copy and replaces the file atomically.
 */
#include "IniFile.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "FileSystem.h"
#include "TextCodec.h"
#include "TextUtil.h"

namespace zel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Fold(std::string_view utf8)
{
    return codec::UpperCase(TrimBlanks(utf8));
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

IniFile::IniFile(std::string bytes)
{
    std::string_view rest(bytes);
    // Both UTF-16 byte orders are recognized but never split into lines.
    if (rest.substr(0, 2) == "\xFF\xFE" || rest.substr(0, 2) == "\xFE\xFF") {
        m_utf16 = true;
    } else if (rest.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        m_utf8 = true;
        m_bom = kUtf8Bom;
        rest.remove_prefix(kUtf8Bom.size());
    }
    if (m_utf16) {
        m_lines.push_back({std::string(rest), ""});
        return;
    }
    // Splits on "\n", and a "\r" before it marks a CRLF line. The last piece without a newline
    // gets an empty ending, so a file without a final break is written back without one. For
    // example, "a=1\r\nb=2" gives ("a=1", "\r\n") and ("b=2", "").
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            m_lines.push_back({std::string(rest), ""});
            break;
        }
        std::string_view text = rest.substr(0, newline);
        const bool crlf = !text.empty() && text.back() == '\r';
        if (crlf)
            text.remove_suffix(1);
        m_lines.push_back({std::string(text), crlf ? "\r\n" : "\n"});
        rest.remove_prefix(newline + 1);
    }
}

std::string IniFile::Decode(std::string_view bytes) const
{
    return m_utf8 ? std::string(bytes) : codec::ToUtf8(bytes);
}

std::string IniFile::Encode(std::string_view utf8) const
{
    return m_utf8 ? std::string(utf8) : codec::FromUtf8(utf8);
}

std::optional<std::string> IniFile::SectionOf(const Line& line) const
{
    // A line is a header when its trimmed text starts with "["; the name runs to the first "]", or
    // to the end of the line when there is none.
    const std::string_view text = TrimBlanks(line.text);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const size_t close = text.find(']');
    return Fold(Decode(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
}

std::optional<std::string> IniFile::KeyOf(const Line& line) const
{
    // Any line holding "=" counts as an entry, and its key is the text before the first "=".
    const size_t equals = line.text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    return Fold(Decode(std::string_view(line.text).substr(0, equals)));
}

// Returns the body of the first section with that name: from the line after its header up to the
// next header or the end.
std::optional<std::pair<size_t, size_t>> IniFile::FindSection(std::string_view section) const
{
    if (m_utf16)
        return std::nullopt;
    const std::string wanted = Fold(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (SectionOf(m_lines[i]) != wanted)
            continue;
        size_t end = i + 1;
        while (end < m_lines.size() && !SectionOf(m_lines[end]))
            ++end;
        return std::make_pair(i + 1, end);
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const std::string wanted = Fold(key);
    for (size_t i = range->first; i < range->second; ++i) {
        if (KeyOf(m_lines[i]) != wanted)
            continue;
        const std::string& text = m_lines[i].text;
        std::string_view value = TrimBlanks(std::string_view(text).substr(text.find('=') + 1));
        value = value.substr(0, value.find('\0'));  // the profile call ends a text at a zero byte
        // Matching quotes of either kind are stripped once: 'x y' gives x y, while a value opened
        // with one quote kind and closed with the other is kept whole.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Decoded first, then cut to kMaxValueLength characters.
        return std::string(codec::FirstCharacters(Decode(value), kMaxValueLength));
    }
    return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = TrimBlanks(section);
    const std::string_view keyName = TrimBlanks(key);
    // Refuses anything that could not be written back as one line in the right place: a UTF-16
    // file, a line break anywhere, a "]" in the section name, or an empty key or one holding "=".
    if (m_utf16 || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        sectionName.find(']') != std::string_view::npos || keyName.empty() ||
        keyName.find('=') != std::string_view::npos)
        return false;

    // New lines follow the first line: "\n" when it ends so, otherwise CRLF, which also covers an
    // empty file.
    const std::string newEnding = !m_lines.empty() && m_lines.front().ending == "\n" ? "\n" : "\r\n";
    const auto range = FindSection(sectionName);
    if (!range) {
        // The last line gets an ending first, so the new header does not run onto it.
        if (!m_lines.empty() && m_lines.back().ending.empty())
            m_lines.back().ending = newEnding;
        m_lines.push_back({"[" + Encode(sectionName) + "]", newEnding});
        m_lines.push_back({Encode(keyName) + "=" + Encode(value), newEnding});
        return true;
    }
    const std::string wanted = Fold(keyName);
    // Starting at the section's first body line puts the entry right after the header of an empty
    // section, and keeps trailing blank lines after the new entry.
    size_t lastEntry = range->first;  // insert after the section's last non-blank line
    for (size_t i = range->first; i < range->second; ++i) {
        Line& line = m_lines[i];
        if (KeyOf(line) == wanted) {
            // Keep the key as the file spells it, replace what follows "=".
            line.text = line.text.substr(0, line.text.find('=') + 1) + Encode(value);
            return true;
        }
        if (!TrimBlanks(line.text).empty())
            lastEntry = i + 1;
    }
    // The line before the insertion point gets an ending if it lacks one, for the same reason as
    // above.
    if (lastEntry > 0 && m_lines[lastEntry - 1].ending.empty())
        m_lines[lastEntry - 1].ending = newEnding;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastEntry),
                   {Encode(keyName) + "=" + Encode(value), newEnding});
    return true;
}

std::string IniFile::Bytes() const
{
    std::string bytes = m_bom;
    for (const Line& line : m_lines)
        bytes += line.text + line.ending;
    return bytes;
}

std::string IniFile::Read(std::string_view file, std::string_view section, std::string_view key)
{
    try {
        // A missing file, an unreadable file and an absent key all give "".
        return IniFile(fs::ReadFile(file, fs::kLargestSettingsFile)).Get(section, key).value_or("");
    } catch (const Error&) {
        return {};
    }
}

bool IniFile::Write(std::string_view file, std::string_view section, std::string_view key, std::string_view value)
{
    try {
        std::string bytes;
        try {
            bytes = fs::ReadFile(file, fs::kLargestSettingsFile);
        } catch (const Error& error) {
            // A missing file is written fresh from empty text; any other read failure leaves the
            // file alone and returns false.
            if (error.Number() != err::kFileNotFound)
                return false;
        }
        IniFile ini(std::move(bytes));
        if (!ini.Set(section, key, value))
            return false;
        fs::WriteFileAtomically(file, ini.Bytes());
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace zel

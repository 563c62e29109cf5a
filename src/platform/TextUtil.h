// Small text helpers the layers share: trimming as the classic runtime does
// (spaces only) and as the file formats do (spaces and tabs), numbers
// padded with leading zeros, and names compared without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// Without leading and trailing spaces (tabs stay).
inline std::string_view TrimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Without leading and trailing spaces and tabs. A plain loop rather than
// find_first_not_of: the block reader trims every line it reads.
inline std::string_view TrimBlanks(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number in decimal with zeros in front up to `width` characters
// (a minus sign counts as one).
inline std::string ZeroPadded(int64_t value, size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// ASCII letters in upper case, for names that compare without regard to
// case (ProgIDs, member names); other bytes stay as they are.
inline std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

} // namespace zel

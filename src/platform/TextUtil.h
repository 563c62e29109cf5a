// Small text helpers the layers share: trimming as the classic runtime does
// (spaces only) and as the file formats do (spaces and tabs).
#pragma once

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

// Without leading and trailing spaces and tabs.
inline std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace zel

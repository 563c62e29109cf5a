// Code-page conversion with a shortcut for plain ASCII, which is almost every
// line of a real file and needs no conversion at all.
#pragma once

#include <string>
#include <string_view>

namespace zel::detail {

bool IsAscii(std::string_view text);
std::string ToUtf8(std::string_view codePageText);
std::string FromUtf8(std::string_view utf8);
std::string UpperCase(std::string_view utf8);
void AppendFromUtf8(std::string& out, std::string_view utf8);
// Into a string that is reused line after line, so that its buffer is too.
void AssignToUtf8(std::string& out, std::string_view codePageText);
void UpperCaseInPlace(std::string& utf8);
// a..z to A..Z; every other byte as it is.
constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// ASCII-only comparison ignoring letter case, for fixed keywords.
bool EqualsNoCase(std::string_view text, std::string_view upperKeyword);

} // namespace zel::detail

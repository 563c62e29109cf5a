#include "document/CodePageText.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace zel::detail {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ToUtf8(std::string_view codePageText)
{
    return IsAscii(codePageText) ? std::string(codePageText) : codec::ToUtf8(codePageText);
}

std::string FromUtf8(std::string_view utf8)
{
    return IsAscii(utf8) ? std::string(utf8) : codec::FromUtf8(utf8);
}

void AppendFromUtf8(std::string& out, std::string_view utf8)
{
    if (IsAscii(utf8))
        out.append(utf8);
    else
        out += codec::FromUtf8(utf8);
}

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string UpperCase(std::string_view utf8)
{
    std::string upper(utf8);
    UpperCaseInPlace(upper);
    return upper;
}

void UpperCaseInPlace(std::string& utf8)
{
    for (char& c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            utf8 = codec::UpperCase(utf8);  // letters beyond ASCII follow the code page
            return;
        }
        c = AsciiUpper(c);
    }
}

void AssignToUtf8(std::string& out, std::string_view codePageText)
{
    if (IsAscii(codePageText))
        out.assign(codePageText);
    else
        out = codec::ToUtf8(codePageText);
}

bool EqualsNoCase(std::string_view text, std::string_view upperKeyword)
{
    return text.size() == upperKeyword.size() &&
           std::equal(text.begin(), text.end(), upperKeyword.begin(),
                      [](char a, char b) { return AsciiUpper(a) == b; });
}

} // namespace zel::detail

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

std::string UpperCase(std::string_view utf8)
{
    if (!IsAscii(utf8))
        return codec::UpperCase(utf8);
    std::string upper(utf8);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace zel::detail

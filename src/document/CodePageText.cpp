/*
 * Wraps the text codec with ASCII shortcuts. Each conversion first asks IsAscii and copies the
 * bytes unchanged when every byte is below 0x80; only otherwise does it call the codec.
 */
#include "document/CodePageText.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zel::detail {

bool IsAscii(std::string_view text)
{
    // Eight bytes at a time: every line of a file passes through here.
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        // memcpy avoids an unaligned load. A 13-byte text takes one word test, and then five byte
        // tests in the tail below.
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & kHighBits)
            return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ToUtf8(std::string_view codePageText)
{
    // ASCII text is the same in both encodings, so it is copied without calling the codec.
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
    std::string upper(utf8);
    UpperCaseInPlace(upper);
    return upper;
}

void UpperCaseInPlace(std::string& utf8)
{
    for (char& c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // The codec takes the whole string, including the ASCII letters already raised by
            // earlier passes of this loop.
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
    // Only text is folded: upperKeyword must already be upper case. So "end" matches the keyword
    // "END", but never a keyword written as "End".
    return text.size() == upperKeyword.size() &&
           std::equal(text.begin(), text.end(), upperKeyword.begin(),
                      [](char a, char b) { return AsciiUpper(a) == b; });
}

} // namespace zel::detail

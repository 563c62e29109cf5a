/*
 * Converts text between a single-byte code page and UTF-8, and between UTF-16LE and UTF-8, and
 * upper-cases UTF-8 by the code page's letters. A CodePageTable, built through iconv, maps each of
 * the 256 bytes to a Unicode character and its UTF-8 bytes, and keeps a reverse map and an
 * upper-case map. Table() creates it on first use under a mutex, taking the code page from
 * ZELMON_CODEPAGE with 1252 as the fallback. ToUtf8, FromUtf8 and UpperCase copy ASCII bytes
 * unchanged and use the table only from 0x80 up, with NextUtf8 decoding the UTF-8 side.
 * ReloadCodePage builds a new table and swaps it into the slot.
 */
#include "TextCodec.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zel::codec {

namespace {

// Decodes one UTF-8 character at text[i] and advances i; a broken sequence
// gives U+FFFD and advances by one byte.
char32_t NextUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte gives the sequence length: 0xC2 to 0xDF gives 2 and 0xF0 to 0xF4 gives 4. Lone
    // continuation bytes and the overlong leads 0xC0 and 0xC1 give 0, and so does a sequence that
    // would run past the end; all of these become U+FFFD.
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
    // For "é" (C3 A9), c starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    }
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // Rejects overlong forms (E0 80 80 would decode below 0x800), values beyond U+10FFFF, and
    // surrogates, which UTF-8 may not carry.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return c;
}

// The 256 characters of a single-byte code page, built once through iconv.
class CodePageTable {
public:
    explicit CodePageTable(int codePage) : m_codePage(codePage)
    {
        const std::string name = "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-32LE", name.c_str());
        for (int b = 0; b < 256; ++b) {
            char32_t c = static_cast<char32_t>(b);  // undefined bytes: the same-numbered control character
            // Bytes below 0x80 map to themselves without asking iconv. If iconv cannot open the
            // code page, every byte maps to the character of its own number.
            if (b >= 0x80 && cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                unsigned char out[4] = {};
                char* inPtr = &in;
                char* outPtr = reinterpret_cast<char*>(out);
                size_t inLeft = 1, outLeft = 4;
                // Resets the conversion state before each byte, so a failed byte cannot affect the
                // next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // outLeft == 0 means exactly one 32-bit character came out. It is assembled from
                // little-endian bytes to match UTF-32LE.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
                    c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
            }
            m_toUnicode[static_cast<size_t>(b)] = c;
            m_utf8[static_cast<size_t>(b)].clear();
            AppendUtf8(m_utf8[static_cast<size_t>(b)], c);
            // emplace keeps the first entry, so when two bytes give the same character, ByteOf
            // returns the lower byte.
            m_fromUnicode.emplace(c, static_cast<char>(b));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);

        // Upper case from the Unicode case mapping, kept only where the upper
        // letter exists in the code page too.
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        // ASCII letters upper-case directly; other characters go through towupper_l in C.UTF-8, so
        // the result does not depend on the process locale. When that locale cannot be made, only
        // ASCII letters get upper forms.
        for (size_t b = 0; b < 256; ++b) {
            const char32_t c = m_toUnicode[b];
            char32_t upper = c;
            if (c >= 'a' && c <= 'z')
                upper = c - 32;
            else if (c >= 0x80 && utf8)
                upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
            if (upper != c && m_fromUnicode.count(upper))
                m_upper.emplace(c, upper);
        }
        if (utf8)
            freelocale(utf8);
    }

    int CodePage() const { return m_codePage; }
    const std::string& Utf8Of(unsigned char byte) const { return m_utf8[byte]; }
    // A character with no byte, including the U+FFFD that NextUtf8 gives for broken input, becomes
    // '?' unless the table holds it.
    char ByteOf(char32_t c) const
    {
        const auto it = m_fromUnicode.find(c);
        return it == m_fromUnicode.end() ? '?' : it->second;
    }
    char32_t UpperOf(char32_t c) const
    {
        const auto it = m_upper.find(c);
        return it == m_upper.end() ? c : it->second;
    }

private:
    int m_codePage;
    std::array<char32_t, 256> m_toUnicode{};
    std::array<std::string, 256> m_utf8;
    std::unordered_map<char32_t, char> m_fromUnicode;
    std::unordered_map<char32_t, char32_t> m_upper;
};

// The code page counts only when iconv knows the name "CP" followed by the number.
bool IsSingleByteCodePage(int codePage)
{
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    // The code pages of multi-byte scripts (932, 936, 949, 950) need lead
    // bytes; the table here covers the single-byte ones.
    return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950;
}

// atoi gives 0 for text that is not a number, which the > 0 test rejects, leaving 1252.
std::unique_ptr<CodePageTable> LoadTable()
{
    int codePage = 1252;
    if (const char* text = std::getenv("ZELMON_CODEPAGE")) {
        const int requested = std::atoi(text);
        if (requested > 0 && IsSingleByteCodePage(requested))
            codePage = requested;
    }
    return std::make_unique<CodePageTable>(codePage);
}

std::unique_ptr<CodePageTable>& TableSlot()
{
    static std::unique_ptr<CodePageTable> table;
    return table;
}

// Shows are read on worker threads too: the first text that needs the table loads it once.
std::mutex& TableMutex()
{
    static std::mutex mutex;
    return mutex;
}

const CodePageTable& Table()
{
    // The lock covers only the check and the first load; callers use the returned table after it
    // is released.
    const std::lock_guard lock(TableMutex());
    auto& table = TableSlot();
    if (!table)
        table = LoadTable();
    return *table;
}

} // namespace

std::string ToUtf8(std::string_view ansi)
{
    const CodePageTable& table = Table();
    std::string out;
    out.reserve(ansi.size());
    // This matches the table, which maps bytes below 0x80 to themselves.
    for (const char c : ansi) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += table.Utf8Of(static_cast<unsigned char>(c));
    }
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    const CodePageTable& table = Table();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        // NextUtf8 advances i past the whole sequence, or past one byte when the sequence is
        // broken.
        out += table.ByteOf(NextUtf8(utf8, i));
    }
    return out;
}

std::string UpperCase(std::string_view utf8)
{
    const CodePageTable& table = Table();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            // ASCII is upper-cased here directly, without a table lookup.
            out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t decoded = NextUtf8(utf8, i);
        // UpperOf returns the character itself when it has no upper form in the code page, so that
        // character's bytes are copied unchanged.
        const char32_t upper = table.UpperOf(decoded);
        if (upper == decoded)
            out.append(utf8.substr(start, i - start));  // keep even a broken sequence as it was
        else
            AppendUtf8(out, upper);
    }
    return out;
}

// Writes 1 to 4 bytes by range. For example, U+20AC becomes E2 82 AC: 0xE0 | 0x2, then 0x80 |
// 0x02, then 0x80 | 0x2C.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view FirstCharacters(std::string_view utf8, size_t count)
{
    size_t i = 0;
    // Each step moves past one lead byte and then past its continuation bytes. For "héllo" with
    // count 2, this gives "hé", which is 3 bytes; a count beyond the text returns all of it.
    for (size_t n = 0; i < utf8.size() && n < count; ++n) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
    }
    return utf8.substr(0, i);
}

std::string Utf16LeToUtf8(std::string_view bytes)
{
    const auto unitAt = [&](size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::string out;
    // A trailing odd byte is ignored, because the loop needs both bytes of a unit.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        // i + 3 < size makes sure the low surrogate is fully present. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 &&
            unitAt(i + 2) < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            unit = 0xFFFD;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8)
{
    std::string out;
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextUtf8(utf8, i);
        // Characters above U+FFFF split into a surrogate pair. U+1F600 minus 0x10000 is 0xF600,
        // which gives D800 + 0x3D = D83D and DC00 + 0x200 = DE00. Broken UTF-8 is written as the
        // single unit U+FFFD.
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

int CodePage()
{
    return Table().CodePage();
}

void ReloadCodePage()
{
    // The new table is built before the lock is taken, so the iconv work does not block readers;
    // the old table is destroyed when the slot is assigned.
    auto table = LoadTable();
    const std::lock_guard lock(TableMutex());
    TableSlot() = std::move(table);
}

} // namespace zel::codec

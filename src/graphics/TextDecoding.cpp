/*
 * Converts the byte strings of metafile text records into QStrings. 8-bit text goes through the
 * code page that the font's character set selects: the system codec handles the system's own code
 * page, and iconv handles all others. Symbol-font bytes are instead mapped one by one through
 * kSymbolLow and symbolHigh, and UTF-16 text is built from little-endian unit pairs.
 * AdvancesPerCharacter merges per-byte advances of double-byte code pages so that they line up
 * with the decoded characters. The only shared state is the mutex that serializes iconv
 * conversions.
 */
#include "graphics/TextDecoding.h"

#include "graphics/GdiObjects.h"

#include "platform/TextCodec.h"

#include <iconv.h>

#include <mutex>
#include <string>

namespace zel::detail {

namespace {

// Unicode of the Symbol font's codes 0x20..0xFF that differ from Latin-1
// (0 where the font has no sign with a Unicode equivalent we render).
constexpr char16_t kSymbolLow[0x60] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+', u',', u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397', u'\u0399',
    u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8',
    u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7', u'\u03B9',
    u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE', u'\u03C8',
    u'\u03B6', u'{', u'|', u'}', u'\u223C', u' ',
};

// Covers Symbol codes from 0xA0 up; any code without a case, 0xA0 included, becomes U+FFFD.
char16_t symbolHigh(uint8_t code)
{
    switch (code) {
    case 0xA1: return u'\u03D2';
    case 0xA2: return u'\u2032';
    case 0xA3: return u'\u2264';
    case 0xA4: return u'\u2044';
    case 0xA5: return u'\u221E';
    case 0xA6: return u'\u0192';
    case 0xAB: return u'\u2194';
    case 0xAC: return u'\u2190';
    case 0xAD: return u'\u2191';
    case 0xAE: return u'\u2192';
    case 0xAF: return u'\u2193';
    case 0xB0: return u'\u00B0';
    case 0xB1: return u'\u00B1';
    case 0xB2: return u'\u2033';
    case 0xB3: return u'\u2265';
    case 0xB4: return u'\u00D7';
    case 0xB5: return u'\u221D';
    case 0xB6: return u'\u2202';
    case 0xB7: return u'\u2022';
    case 0xB8: return u'\u00F7';
    case 0xB9: return u'\u2260';
    case 0xBA: return u'\u2261';
    case 0xBB: return u'\u2248';
    case 0xBC: return u'\u2026';
    case 0xC5: return u'\u2295';
    case 0xC6: return u'\u2205';
    case 0xC7: return u'\u2229';
    case 0xC8: return u'\u222A';
    case 0xC9: return u'\u2283';
    case 0xCA: return u'\u2287';
    case 0xCC: return u'\u2282';
    case 0xCD: return u'\u2286';
    case 0xCE: return u'\u2208';
    case 0xD0: return u'\u2220';
    case 0xD1: return u'\u2207';
    case 0xD2: return u'\u00AE';
    case 0xD3: return u'\u00A9';
    case 0xD4: return u'\u2122';
    case 0xD5: return u'\u220F';
    case 0xD6: return u'\u221A';
    case 0xD7: return u'\u22C5';
    case 0xD8: return u'\u00AC';
    case 0xD9: return u'\u2227';
    case 0xDA: return u'\u2228';
    case 0xE0: return u'\u25CA';
    case 0xE5: return u'\u2211';
    case 0xF2: return u'\u222B';
    default: return u'\uFFFD';
    }
}

// Codes 0x20..0x7F index the table at code minus 0x20, so 0x41 reads kSymbolLow[0x21]; codes below
// 0x20 and 0x80..0x9F pass through as the same code point.
char16_t symbolChar(uint8_t code)
{
    if (code >= 0x20 && code < 0x80)
        return kSymbolLow[code - 0x20];
    if (code >= 0xA0)
        return symbolHigh(code);
    return code;
}

// Any character set not listed, including 1, falls back to the system's code page, which convert
// then decodes with the system codec.
int codePageOf(uint8_t charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI
    case 77: return 10000;  // Mac
    case 128: return 932;   // Shift-JIS
    case 129: return 949;   // Hangul
    case 130: return 1361;  // Johab
    case 134: return 936;   // GB2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Russian
    case 222: return 874;   // Thai
    case 238: return 1250;  // Eastern Europe
    case 255: return 437;   // OEM
    default: return zel::codec::CodePage();
    }
}

// Only the Mac and Johab pages need their own names; for example, 932 becomes "CP932".
std::string iconvName(int codePage)
{
    switch (codePage) {
    case 10000: return "MACINTOSH";
    case 1361: return "JOHAB";
    default: return "CP" + std::to_string(codePage);
    }
}

QString convert(Bytes bytes, int codePage)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The system's own code page needs no iconv descriptor, and this also avoids the lock.
    if (codePage == zel::codec::CodePage())
        return QString::fromStdString(zel::codec::ToUtf8(raw));
    // One static mutex serializes every iconv conversion across threads, so open, convert and
    // close run as one unit.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).c_str());
    // If iconv does not know the code page, the text is decoded as if it were in the system's code
    // page rather than dropped.
    if (cd == iconv_t(-1))
        return QString::fromStdString(zel::codec::ToUtf8(raw));
    // This gives at least two output bytes per input byte, which covers one UTF-16 unit per byte
    // and the two-byte replacement written for each skipped byte.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        // A call that does not return -1 has consumed all remaining input, so the loop ends.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // Without room for another replacement unit, the loop stops and keeps what has been
        // converted so far.
        if (outLeft < 2)
            break;
        // An undecodable byte: show a replacement character and go on.
        *outPtr++ = char(0xFD);
        *outPtr++ = char(0xFF);
        outLeft -= 2;
        // Exactly one input byte is skipped per failure, so a run of bad bytes yields one U+FFFD
        // for each byte.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // Output units are the bytes written, halved; each pair is read low byte first, so bytes 0x3B
    // 0x04 become U+043B.
    const size_t units = (out.size() - outLeft) / 2;
    QString text(qsizetype(units), Qt::Uninitialized);
    for (size_t i = 0; i < units; ++i)
        text[qsizetype(i)] = QChar(char16_t(uint8_t(out[2 * i]) | (uint8_t(out[2 * i + 1]) << 8)));
    return text;
}

// Only the double-byte pages have lead bytes; every other code page returns false, so its advances
// pass through unchanged.
bool isLeadByte(int codePage, uint8_t b)
{
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: case 949: case 950: case 1361: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

} // namespace

// Example in code page 932: bytes 0x82 0xA0 0x41 with per-byte advances {10, 10, 5} give {20, 5}.
// A lead byte in the last entry keeps its own advance, and entries beyond the byte count are
// copied as they are.
std::vector<double> AdvancesPerCharacter(Bytes bytes, uint8_t charset, const std::vector<double>& perByte)
{
    const int codePage = codePageOf(charset);
    std::vector<double> merged;
    merged.reserve(perByte.size());
    for (size_t i = 0; i < perByte.size(); ++i) {
        double advance = perByte[i];
        if (i < bytes.size() && isLeadByte(codePage, bytes[i]) && i + 1 < perByte.size())
            advance += perByte[++i];
        merged.push_back(advance);
    }
    return merged;
}

// With a Symbol font, each byte becomes exactly one character and the character set is ignored.
QString DecodeAnsiText(Bytes bytes, uint8_t charset, bool symbolFont)
{
    if (symbolFont) {
        QString text;
        text.reserve(qsizetype(bytes.size()));
        for (uint8_t b : bytes)
            text.append(QChar(symbolChar(b)));
        return text;
    }
    return convert(bytes, codePageOf(charset));
}

QString DecodeUtf16Text(Bytes bytes, bool symbolFont)
{
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    // An odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        // Both U+0061 and U+F061 take their low byte 0x61, so both map through kSymbolLow[0x41].
        if (symbolFont && (unit <= 0xFF || (unit >= 0xF020 && unit <= 0xF0FF)))
            unit = symbolChar(uint8_t(unit & 0xFF));
        text.append(QChar(unit));
    }
    return text;
}

} // namespace zel::detail

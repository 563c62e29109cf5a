// Text bytes of metafile records by the font's character set: the code
// page of each set, the Symbol font's own letters, and the advances of
// double-byte text.
#include "graphics/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

using zel::detail::Bytes;

namespace {

Bytes bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

TEST(TextDecoding, EachCharacterSetReadsItsCodePage)
{
    struct Case { const char* name; uint8_t charset; bool symbol; std::string bytes; QString expected; };
    const Case cases[] = {
        {"ANSI", 0, false, "caf\xE9 \x80", QString::fromUtf8("café €")},
        {"Russian", 204, false, "\xC0\xE1", QString::fromUtf8("Аб")},
        {"Greek", 161, false, "\xD9", QString::fromUtf8("Ω")},
        {"Eastern Europe", 238, false, "\x8A", QString::fromUtf8("Š")},
        {"Shift-JIS", 128, false, "\x93\xFA\x96\x7B", QString::fromUtf8("日本")},
        {"Symbol font", 2, true, "a\xC6\xB1", QString::fromUtf8("α∅±")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zel::detail::DecodeAnsiText(bytesOf(c.bytes), c.charset, c.symbol), c.expected);
    }
}

TEST(TextDecoding, SymbolFontInUnicodeRecordsUsesItsPrivateCodes)
{
    const std::string utf16("\x61\x00\xB0\xF0\x41\x04", 6);  // 'a', U+F0B0, U+0441
    EXPECT_EQ(zel::detail::DecodeUtf16Text(bytesOf(utf16), true), QString::fromUtf8("α°с"));
    EXPECT_EQ(zel::detail::DecodeUtf16Text(bytesOf(utf16), false), QString(QChar(u'a')) + QChar(0xF0B0) + QChar(0x0441));
}

TEST(TextDecoding, DoubleByteCharactersGetTheSumOfTheirAdvances)
{
    const std::string text("A\x93\xFA" "B", 4);  // A, one kanji in two bytes, B
    const auto merged = zel::detail::AdvancesPerCharacter(bytesOf(text), 128, {10, 12, 8, 10});
    EXPECT_EQ(merged, (std::vector<double>{10, 20, 10}));
    // A single-byte set keeps one advance per byte.
    EXPECT_EQ(zel::detail::AdvancesPerCharacter(bytesOf(text), 0, {10, 12, 8, 10}).size(), 4u);
}

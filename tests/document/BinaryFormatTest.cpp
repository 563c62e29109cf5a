/*
 * These tests pin the binary slide-show format: the exact bytes of a new show and of one value
 * record, and byte-identical round trips. They also check that files an older writer wrote field
 * by field load without a header. Further checks cover the header parse that picks the version,
 * truncation errors, and opening and saving through diagnostics. Hex and ValueRecord turn stream
 * bytes into text that can be compared against expected strings.
 */
#include "DocumentTestSupport.h"
#include "support/TestSupport.h"

#include "document/BinaryStream.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using zeltest::LoadShow;

// Writes each byte as two uppercase hex digits, high nibble first, with spaces between bytes; for
// example 0x3F 0x00 becomes "3F 00", and an empty input gives "".
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char byte : bytes) {
        if (!hex.empty())
            hex += ' ';
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The bytes one value record occupies, without the magic.
std::string ValueRecord(const Value& value)
{
    BinaryStream stream;
    stream.OpenMemory();
    value.SaveToBinary(stream);
    // A memory stream starts with the magic, so cutting off kMagic.size() bytes leaves the record
    // alone.
    return stream.Bytes().substr(BinaryStream::kMagic.size());
}

TEST(BinaryFormatTest, NewShowIs42Bytes)
{
    // All 42 bytes are pinned, so any change to the order or width of a header field fails this
    // test.
    const std::string bytes = SlideShow().ToBinary();
    EXPECT_EQ(Hex(bytes),
              "56 52 4F 46 49 4C 45 "                                     // VROFILE
              "13 00 23 23 23 20 7C 20 31 20 7C 20 32 32 2D 66 65 62 2D 30 32 "  // ### | 1 | 22-feb-02
              "00 00 00 00 00 00 00 00 "                                  // four empty strings
              "00 00 "                                                    // HelpTopic
              "00 00 00 00");                                             // no slides
}

TEST(BinaryFormatTest, ValueRecordLayout)
{
    Value value;
    value.SetValueType("DA");
    value.SetCurrentValue(Variant(int16_t{-2}));
    value.SetIsLimitTolerance(true);
    value.SetPlusTol(0.5);
    EXPECT_EQ(Hex(ValueRecord(value)),
              "02 00 44 41 "                       // ValueType "DA"
              "01 00 02 00 04 00 03 00 "           // symbol, row, column, decimals
              "9A 99 99 99 99 99 E9 3F "           // percentage 0.8
              "00 00 FF FF "                       // tolerance 0, limit true
              "02 00 FE FF "                       // INTEGER -2
              "00 00 00 00 00 00 E0 3F "           // PlusTol 0.5
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    // Kinds without a payload of their own: empty, and a date written as its code alone.
    value.SetCurrentValue(Variant());
    // Each byte takes three characters in the hex text, so offset 72 is byte 24: the kind code
    // right after the 4 + 8 + 8 + 4 bytes before it.
    EXPECT_EQ(Hex(ValueRecord(value)).substr(72, 5), "00 00");
    value.SetCurrentValue(Variant::Date(45000.25));
    EXPECT_EQ(Hex(ValueRecord(value)).substr(72, 5), "07 00");
}

// A date is written as its kind code alone and reads back as the Long 10. Since no payload follows
// it, the next value still reads correctly.
TEST(BinaryFormatTest, DatesReadBackAsTenAndKeepTheRestAligned)
{
    SlideShow show;
    Icon& icon = show.Slides().Add().Icons().Add();
    icon.Values().Add().SetCurrentValue(Variant::Date(45000.25));
    icon.Values().Add().SetCurrentValue(Variant("after"));
    const SlideShow back = LoadShow(show.ToBinary());
    const ValueCollection& values = back.Slides().Item(1).Icons().Item(1).Values();
    EXPECT_EQ(values.Item(1).CurrentValue(), Variant(int32_t{10}));
    EXPECT_EQ(values.Item(2).CurrentValue(), Variant("after"));
}

TEST(BinaryFormatTest, RecordsKeepEvaluationStateAndBinding)
{
    SlideShow show = zeltest::RichShow();
    Value& value = show.Slides().Item(1).Icons().Item(1).Values().Item(3);
    value.SetPlusTol(0.05);
    value.SetMinusTol(-0.05);
    value.SetSoftPlusTol(0.04);
    value.SetSoftMinusTol(-0.04);
    const std::string bytes = show.ToBinary();
    const SlideShow back = LoadShow(bytes);
    EXPECT_TRUE(back.Binary());
    EXPECT_EQ(back.FormatVersion(), 1);
    EXPECT_EQ(back.VersionHeader(), "### | 1 | 22-feb-02");
    // Writing the loaded show again must give exactly the original bytes.
    EXPECT_EQ(back.ToBinary(), bytes);

    const Value& read = back.Slides().Item(1).Icons().Item(1).Values().Item(3);
    EXPECT_TRUE(read.GotTols());
    EXPECT_DOUBLE_EQ(read.SoftMinusTol(), -0.04);
    EXPECT_EQ(read.Tolerance(), 3);
    // Bound by name: saved as given, read back through the FeatureName setter.
    EXPECT_NE(bytes.find(std::string("\x06\x00Hole 1", 8)), std::string::npos);
    const Icon& hole = back.Slides().Item(2).Icons().Item(2);
    EXPECT_EQ(hole.FeatureName(), "HOLE 1");
    EXPECT_EQ(hole.Name(), "Hole 1");
    // Strings are one code-page byte per character.
    EXPECT_NE(bytes.find(std::string("\x21\x00Inspection of the \xE9tanch\xE9it\xE9 face", 35)), std::string::npos);
    EXPECT_EQ(back.Description(), show.Description());
}

TEST(BinaryFormatTest, VersionZeroFilesHaveNoHeaderAndNoBounds)
{
    // Written field by field as an old writer did: no header, no bounds.
    BinaryStream old;
    old.OpenMemory();
    for (const char* text : {"Old show", "desc", "cust", "help.hlp"})
        old.WriteString(text);
    old.WriteInteger(4);
    old.WriteLong(1);  // one slide
    old.WriteString("S1");
    old.WriteBoolean(true);
    old.WriteString("pic.bmp");
    old.WriteLong(255);                             // back colour
    for (int16_t field : {1, 2, 3, 4, 5})  // picture position, help topic
        old.WriteInteger(field);
    old.WriteLong(1);  // one icon
    for (int32_t field : {5000, 6, 7, 8, 9})
        old.WriteLong(field);
    old.WriteBoolean(false);
    old.WriteInteger(50);
    old.WriteBoolean(true);
    old.WriteInteger(7);
    old.WriteString("Arial");
    old.WriteInteger(10);
    old.WriteBoolean(true);
    old.WriteLong(1);
    old.WriteLong(2);
    old.WriteBoolean(true);
    // A binding by sequence number comes back as the name "#17".
    old.WriteLong(17);  // bound by sequence number
    old.WriteLong(1);   // one value
    old.WriteString("DA");
    for (int16_t field : {2, 3, 4, 2})
        old.WriteInteger(field);
    old.WriteDouble(0.5);
    old.WriteInteger(2);
    old.WriteBoolean(false);
    old.WriteVariant(Variant(0.25));

    const SlideShow show = LoadShow(old.Bytes());
    EXPECT_EQ(show.FormatVersion(), 0);
    EXPECT_EQ(show.VersionHeader(), "");
    EXPECT_EQ(show.Name(), "Old show");
    EXPECT_EQ(show.HelpTopic(), 4);
    const Slide& slide = show.Slides().Item(1);
    EXPECT_EQ(slide.GetPicturePosition(), (Slide::PicturePosition{1, 2, 3, 4}));
    EXPECT_EQ(slide.HelpTopic(), 5);
    const Icon& icon = slide.Icons().Item(1);
    EXPECT_EQ(icon.Left(), 5000);  // no clamping on reading
    EXPECT_EQ(icon.Name(), "#17");
    const Value& value = icon.Values().Item(1);
    EXPECT_EQ(value.CurrentValue(), Variant(0.25));
    EXPECT_EQ(value.Tolerance(), 2);
    // Version 0 records carry no tolerances, so GotTols is false and PlusTol stays 0.
    EXPECT_FALSE(value.GotTols());
    EXPECT_EQ(value.PlusTol(), 0);
}

// The header is recognised with or without spaces around its fields. When the version field is 0
// or not a number, the version is 0.
TEST(BinaryFormatTest, HeaderVersionDecidesWhatFollows)
{
    struct Case {
        const char* header;
        int16_t version;
        const char* name;
    };
    // A "###" header that names version 0 still consumes the next string, and becomes the name.
    for (const Case& c : {Case{"###|1", 1, "Show"}, Case{"### |  1  | x", 1, "Show"},
                          Case{"### | 0 | x", 0, "### | 0 | x"}, Case{"###", 0, "###"},
                          Case{"### | one | x", 0, "### | one | x"}}) {
        SCOPED_TRACE(c.header);
        BinaryStream stream;
        stream.OpenMemory();
        for (const char* text : {c.header, "Show", "", "", ""})
            stream.WriteString(text);
        stream.WriteInteger(0);
        stream.WriteLong(0);
        const SlideShow show = LoadShow(stream.Bytes());
        EXPECT_EQ(show.FormatVersion(), c.version);
        EXPECT_EQ(show.Name(), c.name);
    }
}

TEST(BinaryFormatTest, CutShortFilesRaise62AndNeverReadPastTheEnd)
{
    const std::string bytes = zeltest::RichShow().ToBinary();
    // Every cut from just past the magic to one byte short of the end must fail, and only with the
    // input-past-end error.
    for (size_t length = BinaryStream::kMagic.size(); length < bytes.size(); ++length) {
        try {
            LoadShow(bytes.substr(0, length));
            ADD_FAILURE() << "a file cut to " << length << " bytes loaded";
        } catch (const Error& error) {
            ASSERT_EQ(error.Number(), err::kInputPastEndOfFile) << length;
        }
    }
    // Bytes after the last record are never looked at.
    EXPECT_NO_THROW(LoadShow(bytes + "trailing"));
}

// A text file and a file too short to hold the magic both fail quietly. A missing file fails with
// one FileError diagnostic and leaves the stream unopened.
TEST(BinaryFormatTest, TextFilesAreNotBinaryAndOpenFailuresAreShown)
{
    zeltest::TempDir dir;
    CollectedDiagnostics diagnostics;
    const auto text = dir / "show.txt";
    zeltest::WriteBytes(text, "BLOCK SlideShow\r\nEND\r\n");
    BinaryStream stream;
    EXPECT_FALSE(stream.OpenFile(text.string(), false, diagnostics));
    stream.FileClose();
    zeltest::WriteBytes(text, "VROFI");
    EXPECT_FALSE(stream.OpenFile(text.string(), false, diagnostics));
    EXPECT_TRUE(diagnostics.Items().empty());

    EXPECT_FALSE(stream.OpenFile((dir / "missing.bin").string(), false, diagnostics));
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].kind, DiagnosticKind::FileError);  // shown with the information icon
    EXPECT_FALSE(stream.IsOpenForReading());
}

// The saved file equals ToBinary exactly, so none of the longer old file's 5000 bytes remain.
TEST(BinaryFormatTest, SavingReplacesWholeFilesOrNothing)
{
    zeltest::TempDir dir;
    CollectedDiagnostics diagnostics;
    const std::string file = (dir / "show.bin").string();
    zeltest::WriteBytes(file, std::string(5000, 'x'));
    SlideShow show = zeltest::RichShow();
    ASSERT_TRUE(show.SaveToBinary(file, diagnostics));
    EXPECT_EQ(zeltest::ReadBytes(file), show.ToBinary());

    // A text too long for its length prefix fails the save and keeps the old file.
    const std::string before = zeltest::ReadBytes(file);
    SlideShow tooLong;
    tooLong.SetName(std::string(32768, 'n'));
    // 32768 characters do not fit the length prefix, so the save fails: the old file stays,
    // Binary() remains false, and one diagnostic is added. Its text holds a CR LF and the path,
    // and its title starts "Error at ".
    EXPECT_FALSE(tooLong.SaveToBinary(file, diagnostics));
    EXPECT_FALSE(tooLong.Binary());
    EXPECT_EQ(zeltest::ReadBytes(file), before);
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    EXPECT_NE(diagnostics.Items()[0].text.find("\r\n" + file), std::string::npos);
    EXPECT_EQ(diagnostics.Items()[0].title.rfind("Error at ", 0), 0u);

    // 32767 characters, one fewer, still fit and round-trip.
    tooLong.SetName(std::string(32767, 'n'));
    EXPECT_TRUE(tooLong.SaveToBinary(file, diagnostics));
    EXPECT_EQ(LoadShow(zeltest::ReadBytes(file)).Name().size(), 32767u);
}

} // namespace
} // namespace zel

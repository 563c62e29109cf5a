/*
 * Tests the slide-show file formats end to end. Text is loaded with LoadShow, written with ToText
 * and converted to and from the binary form with ToBinary, while files go through LoadFromFile,
 * SaveToFile and SaveToBinary. The typed-value helpers TextToTypedValue, TypedValueToText and
 * DoubleToText are checked directly, including rounding, overflow and the regional decimal
 * separator. Loading errors are compared by number, source and formatted description, and
 * non-fatal problems by the diagnostics they report. All of this depends on the English resources
 * selected by the shared environment.
 */
#include "DocumentTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include "document/TextConversions.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using zeltest::LoadShow;

// Requires at least one slide, icon and value; Item throws otherwise.
const Value& OnlyValue(const SlideShow& show)
{
    return show.Slides().Item(1).Icons().Item(1).Values().Item(1);
}

// Sets the regional decimal separator for the test's lifetime.
class DecimalSeparator {
public:
    explicit DecimalSeparator(const char* separator) { m_environment.Set("ZELMON_DECIMAL", separator); }

private:
    zeltest::ScopedEnvironment m_environment;
};

// Returns the Error a load throws. If the load succeeds, it records a test failure and returns an
// Error with number 0 and empty texts, which no expectation matches.
Error LoadError(const std::string& text)
{
    try {
        LoadShow(text);
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "loaded without error";
    return Error(0, "", "");
}

TEST(SlideShowTextTest, ExampleFileLoadsAndSavesByteForByte)
{
    const std::string example = zeltest::ReadBytes(zeltest::DataDir() / "document" / "example.txt");
    SlideShow show = LoadShow(example);
    // Text input leaves Binary false.
    EXPECT_FALSE(show.Binary());
    EXPECT_EQ(show.Name(), "Bracket");
    ASSERT_EQ(show.Slides().Count(), 1);
    const Slide& slide = show.Slides().Item(1);
    EXPECT_EQ(slide.PictureFile(), "C:\\Pictures\\top.wmf");
    const Icon& icon = slide.Icons().Item(1);
    EXPECT_EQ(icon.Name(), "HOLE1");
    EXPECT_EQ(icon.Version(), 2);  // the binding key and the end of its block
    EXPECT_DOUBLE_EQ(OnlyValue(show).PercentageFraction(), 0.8);
    // Loading then writing reproduces the example exactly, so ToText fixes key order, indentation,
    // number format and CRLF endings.
    EXPECT_EQ(show.ToText(), example);
    // Its binary form, kept beside it, reads back to the same text.
    EXPECT_EQ(LoadShow(zeltest::ReadBytes(zeltest::DataDir() / "document" / "example.bin")).ToText(), example);

    zeltest::TempDir dir;
    const auto copy = (dir / "copy.txt").string();
    CollectedDiagnostics diagnostics;
    // SaveToFile returns true and writes the same bytes as ToText.
    ASSERT_TRUE(show.SaveToFile(copy, diagnostics));
    EXPECT_EQ(zeltest::ReadBytes(copy), example);
}

TEST(SlideShowTextTest, EveryPropertySurvivesTextAndBinary)
{
    SlideShow original = zeltest::RichShow();
    const std::string text = original.ToText();
    SlideShow fromText = LoadShow(text);
    EXPECT_EQ(fromText.ToText(), text);
    // The binary form keeps the same text, and the text form the same binary.
    SlideShow fromBinary = LoadShow(fromText.ToBinary());
    EXPECT_TRUE(fromBinary.Binary());
    EXPECT_EQ(fromBinary.ToText(), text);
    EXPECT_EQ(LoadShow(fromBinary.ToText()).ToBinary(), fromText.ToBinary());

    // A name-bound icon comes back named by its upper-case feature name.
    EXPECT_EQ(original.Slides().Item(2).Icons().Item(2).Name(), "Hole 1");
    // Loading names the icon from its stored upper-case feature name, so the original mixed case
    // is not kept.
    EXPECT_EQ(fromText.Slides().Item(2).Icons().Item(2).Name(), "HOLE 1");
    EXPECT_EQ(fromText.Slides().Item(2).Icons().Item(1).Name(), "#42");
    EXPECT_TRUE(fromText.Slides().Item(2).Icons().Item(1).IsSequenceNumber());
}

TEST(SlideShowTextTest, TypedValuesReadByTheirKindWord)
{
    struct Case {
        const char* text;
        Variant expected;
    };
    // The word before the first '|' picks the kind without regard to case; unknown or missing
    // words give Empty. For STRING, anything after a second '|' is dropped, so 'a|b' gives 'a'. An
    // empty number reads as 0, and an empty boolean as false; -1 reads as true. INTEGER rounds
    // halves to even: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {"DOUBLE|0.125", Variant(0.125)},
        {"double|", Variant(0.0)},
        {"X|1", Variant()},
        {"STRING|a|b", Variant("a")},
        {"STRING|", Variant("")},
        {"INTEGER|2.5", Variant(int16_t{2})},  // halves to even
        {"INTEGER|3.5", Variant(int16_t{4})},
        {"LONG|-70000", Variant(int32_t{-70000})},
        {"SINGLE|0.1", Variant(0.1f)},
        {"BOOLEAN|true", Variant(true)},
        {"BOOLEAN|", Variant(false)},
        {"BOOLEAN|-1", Variant(true)},
        {"BYTE|255", Variant::Byte(255)},
        {"NULL", Variant::Null()},
        {"EMPTY", Variant()},
        {"", Variant()},
        {"|5", Variant()},
        {"UNSUPPORTED", Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToTypedValue(c.text), c.expected);
    }

    struct Bad {
        const char* text;
        int32_t number;
    };
    // Out-of-range numbers raise overflow: 40000 for INTEGER, 256 for BYTE, 1e39 for SINGLE.
    // Unparsable digits, a DATE with no text and a boolean word like 'yes' raise type mismatch.
    for (const Bad& bad : {Bad{"INTEGER|40000", err::kOverflow}, Bad{"BYTE|256", err::kOverflow},
                           Bad{"SINGLE|1e39", err::kOverflow}, Bad{"LONG|abc", err::kTypeMismatch},
                           Bad{"DATE|", err::kTypeMismatch}, Bad{"BOOLEAN|yes", err::kTypeMismatch}}) {
        SCOPED_TRACE(bad.text);
        try {
            TextToTypedValue(bad.text);
            ADD_FAILURE() << "read without error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), bad.number);
        }
    }
}

TEST(SlideShowTextTest, TypedValuesWriteKindWordAndShortestNumber)
{
    struct Case {
        Variant value;
        const char* text;
    };
    // Doubles get at most 15 significant digits, so 1/3 shows fifteen 3s. Singles get just enough
    // digits to read back the same float, so 1/3 gives 0.33333334. Booleans are written as words
    // and arrays as UNSUPPORTED.
    const Case cases[] = {
        {Variant(), "EMPTY"},
        {Variant::Null(), "NULL"},
        {Variant(int16_t{5}), "INTEGER|5"},
        {Variant(int32_t{-70000}), "LONG|-70000"},
        {Variant(0.1f), "SINGLE|0.1"},
        {Variant(1.0f / 3.0f), "SINGLE|0.33333334"},
        {Variant(0.1 + 0.2), "DOUBLE|0.3"},  // at most 15 significant digits
        {Variant(1.0 / 3.0), "DOUBLE|0.333333333333333"},
        {Variant(-2.5), "DOUBLE|-2.5"},
        {Variant("a b"), "STRING|a b"},
        {Variant(false), "BOOLEAN|False"},
        {Variant::Byte(7), "BYTE|7"},
        {Variant(std::vector<Variant>{Variant(1.0)}), "UNSUPPORTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedValueToText(c.value), c.text);
    }
    // Every single reads back as the same single.
    for (const float single : {0.1f, 1e-7f, 3.4028235e38f, 16777217.0f, -0.0456f}) {
        SCOPED_TRACE(single);
        EXPECT_EQ(TextToTypedValue(TypedValueToText(Variant(single))), Variant(single));
    }
    // The quick path for plain numbers writes exactly what the regional formatter would.
    std::vector<double> numbers = {0.8, -0.0456, 1e-5, 1e15, 123456789012345.0, 2.5e-300, 1.0 / 7.0, -0.0, 65535};
    // k takes 429 values from 1 to 2998, each adding six numbers at quite different magnitudes.
    for (int k = 1; k < 3000; k += 7)
        numbers.insert(numbers.end(), {k / 1000.0, k * 0.1, 1.0 / k, k * 1e10, -k * 1e-7, k * 3.3});
    for (const double number : numbers) {
        SCOPED_TRACE(number);
        // ASSERT stops at the first mismatch rather than logging thousands.
        ASSERT_EQ(DoubleToText(number), Regional::Current().FormatNumber(number, 15));
    }
    const Variant date = Variant::Date(45000.5);
    // A date Variant written and read back compares equal.
    EXPECT_EQ(TextToTypedValue(TypedValueToText(date)), date);
}

TEST(SlideShowTextTest, NumbersFollowTheRegionalSeparator)
{
    // With ',' as separator, typed values and PERCENTAGE both use it when written and when read,
    // so writing and reading must see the same setting.
    const DecimalSeparator comma(",");
    EXPECT_EQ(TypedValueToText(Variant(0.125)), "DOUBLE|0,125");
    Value value;
    value.SetPercentage(75);
    value.SetCurrentValue(Variant(0.5f));
    SlideShow show;
    // Append takes ownership of an already built Value, where Add creates a default one.
    show.Slides().Add().Icons().Add().Values().Append(std::make_unique<Value>(std::move(value)));
    const std::string text = show.ToText();
    // PERCENTAGE is written as the fraction 0,75, not as 75.
    EXPECT_NE(text.find("\tPERCENTAGE=0,75\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tVALUE=SINGLE|0,5\r\n"), std::string::npos);
    const SlideShow back = LoadShow(text);
    EXPECT_DOUBLE_EQ(OnlyValue(back).PercentageFraction(), 0.75);
    EXPECT_EQ(OnlyValue(back).CurrentValue(), Variant(0.5f));
}

TEST(SlideShowTextTest, KeysReadByTheirRules)
{
    CollectedDiagnostics diagnostics;
    const SlideShow show = LoadShow(
        "block slideshow\r\n"
        "name=Top\r\n"
        "BLOCK Slide\r\n"
        "KEY=whatever\r\n"
        "ENABLED=0\r\n"
        "BLOCK Icon\r\n"
        "SEQNUMBER=7\r\n"
        "FEATURENAME=Slot a\r\n"  // the last binding key wins
        "LEFT=5000\r\nTOP=-20\r\nLEADERX=5000\r\nLEADERY=-1\r\nBENDPOINT=250\r\n"
        "DISPLAYDIGITS=40\r\nFONTSIZE=2\r\nFONTBOLD=FALSE\r\nISVERTICAL=1\r\n"
        "BLOCK Value\r\nROW=9.5\r\nPERCENTAGE=0.755\r\nFOO=1\r\nISLIMIT=True\r\nEND\r\n"
        "END\r\nEND\r\nEND\r\n",
        diagnostics);
    EXPECT_EQ(show.Name(), "Top");
    const Slide& slide = show.Slides().Item(1);
    EXPECT_FALSE(slide.Enabled());
    const Icon& icon = slide.Icons().Item(1);
    EXPECT_FALSE(icon.IsSequenceNumber());
    // SEQNUMBER and then FEATURENAME each bind, so the later one wins. The two bindings plus the
    // block's end give Version 3.
    EXPECT_EQ(icon.FeatureName(), "SLOT A");
    EXPECT_EQ(icon.Name(), "Slot a");
    EXPECT_EQ(icon.Version(), 3);
    EXPECT_EQ(icon.Left(), 5000);  // stored as written
    EXPECT_EQ(icon.Top(), -20);
    EXPECT_EQ(icon.LeaderX(), 1000);  // through the clamping setters
    EXPECT_EQ(icon.LeaderY(), 0);
    // BENDPOINT=250 is kept, though SetLeaderBendPoint limits to 100, so this key does not go
    // through that setter.
    EXPECT_EQ(icon.LeaderBendPoint(), 250);
    // DISPLAYDIGITS and FONTSIZE do go through their clamping setters: 40 becomes 15 and 2 becomes
    // 8.
    EXPECT_EQ(icon.DisplayDigits(), 15);
    EXPECT_EQ(icon.FontSize(), 8);
    EXPECT_FALSE(icon.FontBold());
    EXPECT_TRUE(icon.IsLeaderVertical());
    const Value& value = OnlyValue(show);
    // ROW=9.5 halves to even, giving 10; a PERCENTAGE of 0.755 is 75.5 percent and reads back as
    // 76.
    EXPECT_EQ(value.Row(), 10);
    EXPECT_EQ(value.Percentage(), 76);
    EXPECT_TRUE(value.IsLimitTolerance());
    EXPECT_FALSE(value.GotTols());

    // Only the unknown value key was reported, and loading went on.
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    // The message names the level as 'Icon Value' and the key as read.
    EXPECT_EQ(diagnostics.Items()[0].text, FormatResString(30088, {"Icon Value", "FOO"}));
    EXPECT_EQ(diagnostics.Items()[0].title, GetResString(30089));
    EXPECT_EQ(diagnostics.Items()[0].kind, DiagnosticKind::Warning);  // shown with an OK button
}

TEST(SlideShowTextTest, UnknownKeysAreReportedPerLevel)
{
    CollectedDiagnostics diagnostics;
    LoadShow("BLOCK SlideShow\r\nA=1\r\nBLOCK Slide\r\nB=2\r\nBLOCK Icon\r\nC=3\r\nEND\r\nEND\r\nEND\r\n",
             diagnostics);
    const std::vector<Diagnostic>& reported = diagnostics.Items();
    // One warning per unknown key, each titled by the resource of its own level: show, slide and
    // icon.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].text, FormatResString(30088, {"SlideShow", "A"}));
    EXPECT_EQ(reported[0].title, GetResString(30085));
    EXPECT_EQ(reported[1].text, FormatResString(30088, {"Slide", "B"}));
    EXPECT_EQ(reported[1].title, GetResString(30082));
    EXPECT_EQ(reported[2].text, FormatResString(30088, {"Icon", "C"}));
    EXPECT_EQ(reported[2].title, GetResString(30080));
}

TEST(SlideShowTextTest, StructureErrorsName1001AndTheLine)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t sourceId;
        std::string description;
    };
    const Case cases[] = {
        {"icon directly in the show", "BLOCK SlideShow\r\nBLOCK Icon\r\nEND\r\nEND\r\n", 30085,
         FormatResString(30081, {"BLOCK", "2", "SLIDE", "ICON"})},
        {"value in a slide", "BLOCK SlideShow\r\nBLOCK Slide\r\n\r\nBLOCK Value\r\n", 30082,
         FormatResString(30081, {"BLOCK", "4", "ICON", "VALUE"})},
        {"block in a value", "BLOCK SlideShow\r\nBLOCK Slide\r\nBLOCK Icon\r\nBLOCK Value\r\nBLOCK X\r\n", 30089,
         FormatResString(30081, {"BLOCK", "5", "none", "X"})},
        {"first line not a block", "; header\r\nNAME=x\r\n", 30085, FormatResString(30086, {"2"})},
        {"empty file", "", 30085, FormatResString(30086, {"0"})},
        {"wrong top block", "BLOCK Slide\r\nEND\r\n", 30085,
         FormatResString(30081, {"BLOCK", "1", "SLIDESHOW", "SLIDE"})},
        {"text after the end", "BLOCK SlideShow\r\nEND\r\n\r\nNAME=late\r\n", 30085, FormatResString(30087, {"4"})},
    };
    ASSERT_FALSE(GetResString(30081).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Error error = LoadError(c.text);
        EXPECT_EQ(error.Number(), err::kBlockStructure);
        EXPECT_EQ(error.Source(), GetResString(c.sourceId));
        EXPECT_EQ(error.Description(), c.description);
    }

    // A line the parser cannot read keeps the parser's syntax error number.
    const Error syntax = LoadError("BLOCK SlideShow\r\nrubbish\r\n");
    EXPECT_EQ(syntax.Number(), err::kBlockSyntax);

    // A value that fails conversion keeps the conversion error number, takes the level as source
    // and names the line in its description.
    const Error conversion = LoadError("BLOCK SlideShow\r\nBLOCK Slide\r\nHELPTOPIC=many\r\nEND\r\nEND\r\n");
    EXPECT_EQ(conversion.Number(), err::kTypeMismatch);
    EXPECT_EQ(conversion.Source(), GetResString(30082));
    EXPECT_NE(conversion.Description().find("line 3"), std::string::npos) << conversion.Description();
    // HELPTOPIC=40000 overflows instead of being clamped.
    EXPECT_EQ(LoadError("BLOCK SlideShow\r\nHELPTOPIC=40000\r\nEND\r\n").Number(), err::kOverflow);
}

TEST(SlideShowTextTest, LineBreaksInsideValuesAreWrittenAsSpaces)
{
    // Written as they stand, they would cut the file into an unreadable line.
    SlideShow show;
    // CR and LF are each written as a space, so CRLF becomes two spaces.
    show.SetName("two\r\nlines");
    show.Slides().Add().Icons().Add().Values().Add().SetCurrentValue(Variant("a\nb"));
    const SlideShow back = LoadShow(show.ToText());
    EXPECT_EQ(back.Name(), "two  lines");
    EXPECT_EQ(OnlyValue(back).CurrentValue(), Variant("a b"));
}

TEST(SlideShowTextTest, MissingEndLinesCloseAtTheEndOfTheFile)
{
    // LF-only endings and no END lines: every open block closes at end of file, and the icon still
    // counts that close in its Version.
    const SlideShow show = LoadShow("BLOCK SlideShow\nBLOCK Slide\nNAME=a\nBLOCK Icon\nFEATURENAME=X\nBLOCK Value\nROW=5");
    ASSERT_EQ(show.Slides().Count(), 1);
    EXPECT_EQ(show.Slides().Item(1).Name(), "a");
    EXPECT_EQ(show.Slides().Item(1).Icons().Item(1).Version(), 2);
    EXPECT_EQ(OnlyValue(show).Row(), 5);
}

TEST(SlideShowTextTest, FilesAreReadAndWrittenWithTheirErrorsShown)
{
    zeltest::TempDir dir;
    CollectedDiagnostics diagnostics;
    const std::vector<Diagnostic>& reported = diagnostics.Items();
    const std::string missing = (dir / "missing.sld").string();
    SlideShow show;
    try {
        // LoadFromFile reports the failure to diagnostics and also rethrows it.
        show.LoadFromFile(missing, diagnostics);
        FAIL() << "missing file loaded";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kFileNotFound);
    }
    ASSERT_EQ(reported.size(), 1u);
    // The file once, on its own line, though the error's description names it too.
    EXPECT_EQ(reported[0].text, "File not found\r\n" + missing);
    // Only the 'Error at ' start of the title is checked.
    EXPECT_EQ(reported[0].title.rfind("Error at ", 0), 0u);

    // A save that fails is reported, leaves Binary alone and reports false.
    SlideShow rich = zeltest::RichShow();
    const std::string binary = (dir / "rich.bin").string();
    // A successful binary save sets Binary.
    ASSERT_TRUE(rich.SaveToBinary(binary, diagnostics));
    EXPECT_TRUE(rich.Binary());
    const std::string nowhere = (dir / "no" / "such" / "folder.sld").string();
    // A save into a missing folder returns false, adds a second diagnostic and leaves Binary true.
    EXPECT_FALSE(rich.SaveToFile(nowhere, diagnostics));
    EXPECT_TRUE(rich.Binary());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].kind, DiagnosticKind::FileError);  // shown with the information icon
    EXPECT_NE(reported[1].text.find("\r\n" + nowhere), std::string::npos);

    // A file that starts with the magic is binary whatever its name says.
    const std::string text = (dir / "looks-like.txt").string();
    zeltest::WriteBytes(text, zeltest::ReadBytes(binary));
    SlideShow loaded;
    // The magic at the start decides the format, whatever the extension.
    loaded.LoadFromFile(text, diagnostics);
    EXPECT_TRUE(loaded.Binary());
    EXPECT_EQ(loaded.ToText(), rich.ToText());
    // A text save over the same path succeeds and clears Binary, and the file then holds the
    // original's text.
    ASSERT_TRUE(loaded.SaveToFile(text, diagnostics));
    EXPECT_FALSE(loaded.Binary());
    EXPECT_EQ(zeltest::ReadBytes(text), rich.ToText());
}

} // namespace
} // namespace zel

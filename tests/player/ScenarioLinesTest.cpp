// The operator and raw-event lines of a scenario: what each reads as, the
// typing of raw event data, and refusal of bad lines naming line and field.
#include "platform/Error.h"
#include "scenario/ScenarioReader.h"

#include <gtest/gtest.h>

namespace {

using namespace zel::scenario;
using zel::Variant;
using zel::VarType;

// Each line parses to its own alternative of the variant ParseLine returns; std::get throws
// std::bad_variant_access if the line was read as another kind, so a wrong kind fails the test.
TEST(ScenarioLines, ReadsOperatorLines)
{
    // With no "window" field, the click's window is left empty.
    const auto click = std::get<ClickEvent>(ParseLine(R"j({"event":"click","control":"cmdNext"})j", 1));
    EXPECT_EQ(click.control, "cmdNext");
    EXPECT_EQ(click.window, "");
    // An indexed name such as "picIconView(12)" is kept whole, index included, not split into a
    // name and an index.
    const auto element =
        std::get<ClickEvent>(ParseLine(R"j({"event":"click","control":"picIconView(12)","window":"frmMonitor"})j", 1));
    EXPECT_EQ(element.control, "picIconView(12)");
    EXPECT_EQ(element.window, "frmMonitor");

    EXPECT_EQ(std::get<CloseEvent>(ParseLine(R"j({"event":"close"})j", 1)).window, "");
    EXPECT_EQ(std::get<CloseEvent>(ParseLine(R"j({"event":"close","window":"FormHistory"})j", 1)).window, "FormHistory");

    // canonical is what KeyName gives back, so each row checks the round trip from name to key and
    // back to name.
    struct KeyCase {
        const char* name;
        Key key;
        char letter;
        const char* canonical;
    };
    // Named keys carry letter 0. A letter key carries its letter in upper case, so "j" and "J"
    // both read as Key::Letter 'J' and both print back as "J".
    const KeyCase keys[] = {
        {"PageDown", Key::PageDown, 0, "PageDown"}, {"PageUp", Key::PageUp, 0, "PageUp"},
        {"Left", Key::Left, 0, "Left"},             {"Right", Key::Right, 0, "Right"},
        {"Space", Key::Space, 0, "Space"},          {"Escape", Key::Escape, 0, "Escape"},
        {"Enter", Key::Enter, 0, "Enter"},          {"F1", Key::F1, 0, "F1"},
        {"J", Key::Letter, 'J', "J"},               {"j", Key::Letter, 'J', "J"},
    };
    for (const auto& c : keys) {
        SCOPED_TRACE(c.name);
        // The key name is spliced straight into the JSON text; every name in the table is plain
        // letters and digits, so nothing needs escaping.
        const auto key = std::get<KeyEvent>(ParseLine(std::string(R"j({"event":"key","key":")j") + c.name + "\"}", 1));
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.letter, c.letter);
        EXPECT_EQ(KeyName(key), c.canonical);
    }
}

TEST(ScenarioLines, RawEventDataKeepsTheTypesAHostSends)
{
    // The numbers straddle the type bounds. -32768 is still an Integer, while 32768 and -32769
    // fall just outside it into Long. 2147483647 is the highest Long, and 2147483648 falls out to
    // Double.
    const auto raw = std::get<RawEvent>(ParseLine(
        R"j({"event":"event","id":11,"data":["RP", 7, -32768, 32768, -32769, 2147483647, 2147483648, 2.0, 1e3, 0.5, true, null]})j",
        1));
    EXPECT_EQ(raw.id, 11);
    // The type is checked apart from the value, so the test does not depend on whether Variant
    // equality also compares types.
    struct Expected {
        VarType type;
        Variant value;
    };
    // A number goes to Double when it is written with a fraction or an exponent (2.0, 1e3) or when
    // it is whole but beyond the Long range. Only numbers written as plain integers become Integer
    // or Long, taking the smaller type that holds them.
    const Expected expected[] = {
        {VarType::String, "RP"},
        {VarType::Integer, int16_t{7}},
        {VarType::Integer, int16_t{-32768}},
        {VarType::Long, int32_t{32768}},
        {VarType::Long, int32_t{-32769}},
        {VarType::Long, int32_t{2147483647}},
        {VarType::Double, 2147483648.0},  // whole, but too big for a Long
        {VarType::Double, 2.0},           // written with a fraction: a Double
        {VarType::Double, 1000.0},
        {VarType::Double, 0.5},
        {VarType::Boolean, true},
        {VarType::Null, Variant::Null()},
    };
    // ASSERT stops the test here if the counts differ, so the loop never indexes expected past its
    // end.
    ASSERT_EQ(raw.data.size(), std::size(expected));
    for (size_t i = 0; i < raw.data.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw.data[i].Type(), expected[i].type);
        EXPECT_EQ(raw.data[i], expected[i].value);
    }
    // An event line without "data" reads as an empty list rather than being refused.
    EXPECT_TRUE(std::get<RawEvent>(ParseLine(R"j({"event":"event","id":2})j", 1)).data.empty());
}

TEST(ScenarioLines, RefusesBadLinesNamingLineAndField)
{
    struct Case {
        const char* line;
        const char* mentions;
    };
    // The refused control names are an empty one, one with a space, an index that is not digits,
    // an index with a leading zero, an index as large as 40000, an unclosed parenthesis and an
    // index with no name. A window name refuses an index altogether.
    const Case cases[] = {
        {R"j({"event":"click"})j", "\"control\" is missing"},
        {R"j({"event":"click","control":7})j", "\"control\" must be a string"},
        {R"j({"event":"click","control":""})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"cmd Next"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"picIcon(x)"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"picIcon(03)"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"picIcon(40000)"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"picIcon(1"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"(1)"})j", "\"control\" must be a control name"},
        {R"j({"event":"click","control":"cmdNext","window":"frm(1)"})j", "\"window\" must be a window name"},
        {R"j({"event":"close","window":true})j", "\"window\" must be a string"},
        {R"j({"event":"key"})j", "\"key\" is missing"},
        {R"j({"event":"key","key":"Tab"})j", "\"key\" names no known key: \"Tab\""},
        {R"j({"event":"key","key":"pagedown"})j", "\"key\" names no known key"},
        {R"j({"event":"key","key":"7"})j", "\"key\" names no known key"},
        {R"j({"event":"event","data":[]})j", "\"id\" is missing"},
        {R"j({"event":"event","id":70000})j", "\"id\" must be between"},
        {R"j({"event":"event","id":"11"})j", "\"id\" must be an integer"},
        {R"j({"event":"event","id":11,"data":"RP"})j", "\"data\" must be an array"},
        {R"j({"event":"event","id":11,"data":["RP",[1]]})j", "\"data[1]\" must be a number, a string"},
        {R"j({"event":"event","id":11,"data":[{"a":1}]})j", "\"data[0]\" must be a number, a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ParseLine(c.line, 4);
            // Reached only when ParseLine returns normally. An exception other than zel::Error
            // escapes the catch and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const zel::Error& error) {
            // Every refusal carries the same number, 5003; the cases differ only in their text.
            EXPECT_EQ(error.Number(), 5003);
            EXPECT_NE(error.Description().find("line 4:"), std::string::npos) << error.Description();
            EXPECT_NE(error.Description().find(c.mentions), std::string::npos) << error.Description();
        }
    }
}

TEST(ScenarioLines, CursorGivesTheLinesOneAtATimeWithTheirNumbers)
{
    // The text holds a blank first line, CRLF endings, a whitespace-only line, a line that is not
    // JSON and a last line with no newline.
    const std::string text = "\n{\"event\":\"end\"}\r\n  \t\r\nnot json\n{\"event\":\"abort\"}";
    LineCursor cursor(text);
    const auto first = cursor.Next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 2);
    EXPECT_TRUE(std::holds_alternative<EndEvent>(ParseLine(first->text, first->number)));
    const auto second = cursor.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, 4);
    // The cursor only splits the text. "not json" comes out as an ordinary line and would be
    // refused only when ParseLine reads it.
    EXPECT_EQ(second->text, "not json") << "read only when played";
    // The last line is returned even without a newline; after it, Next gives an empty result.
    EXPECT_EQ(cursor.Next()->number, 5);
    EXPECT_FALSE(cursor.Next());
}

} // namespace

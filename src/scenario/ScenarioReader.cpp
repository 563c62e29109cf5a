/*
 * Turns scenario text into typed events. LineCursor yields numbered non-blank lines, and ParseLine
 * parses each one as a JSON object. ParseLine then picks the event by the "answer" or "event"
 * field and builds the matching Event alternative. FieldReader does all type and range checking
 * and raises a scenario syntax error naming the line and field. ReadReport is shared by report
 * lines and by bare report objects, and kKeyNames maps key names both ways.
 */
#include "scenario/ScenarioReader.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "scenario/TypedJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace zel::scenario {

namespace {

using nlohmann::json;

// Named keys as scenarios write them; letters are read apart.
constexpr std::pair<const char*, Key> kKeyNames[] = {
    {"PageDown", Key::PageDown}, {"PageUp", Key::PageUp}, {"Left", Key::Left}, {"Right", Key::Right},
    {"Space", Key::Space},       {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"F1", Key::F1},
};

// Reads the fields of one event object and names the line (when it comes
// from a scenario's text) and the field in every complaint.
class FieldReader {
public:
    FieldReader(const json& object, int lineNumber)
        : m_object(object), m_where(lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " : "")
    {
    }

    // Marked noreturn so that KeyPress, Scalar and ParseLine can end on a Fail call without a
    // return statement.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const
    {
        throw Error(err::kScenarioSyntax, "Scenario", m_where + "field \"" + field + "\" " + problem);
    }

    // The pointer points into m_object, so it stays valid only while the JSON object the reader
    // was built on lives.
    const json* Find(const char* field) const
    {
        const auto found = m_object.find(field);
        return found == m_object.end() ? nullptr : &*found;
    }

    // An absent optional field and a present empty string both come back as "", so callers that
    // need presence use Find.
    std::string String(const char* field, bool required = false) const
    {
        const json* value = Find(field);
        if (!value) {
            if (required)
                Fail(field, "is missing");
            return {};
        }
        if (!value->is_string())
            Fail(field, "must be a string");
        return value->get<std::string>();
    }

    // Only JSON true and false are accepted; an absent field reads as false, and 1 or "true" are
    // refused.
    bool Boolean(const char* field) const
    {
        const json* value = Find(field);
        if (!value)
            return false;
        if (!value->is_boolean())
            Fail(field, "must be true or false");
        return value->get<bool>();
    }

    // Integers are accepted too and come back as doubles; an absent field reads as 0.
    double Number(const char* field) const
    {
        const json* value = Find(field);
        if (!value)
            return 0;
        if (!value->is_number())
            Fail(field, "must be a number");
        return value->get<double>();
    }

    // An integer within [low, high]; fallback when the field is absent.
    int32_t Integer(const char* field, int64_t low, int64_t high, int32_t fallback) const
    {
        // The fallback is used only when the field is absent; a present field with a bad type or
        // value still fails through RequiredInteger.
        return Find(field) ? RequiredInteger(field, low, high) : fallback;
    }

    int32_t RequiredInteger(const char* field, int64_t low, int64_t high) const
    {
        const json* value = Find(field);
        if (!value)
            Fail(field, "is missing");
        if (!value->is_number_integer())
            Fail(field, "must be an integer");
        // nlohmann reads non-negative integers as unsigned, which are compared as uint64_t so that
        // values above INT64_MAX are not misread; only high matters there, because every caller
        // passes a low of 0 or below.
        const bool inRange = value->is_number_unsigned()
                                 ? value->get<uint64_t>() <= static_cast<uint64_t>(high)
                                 : value->get<int64_t>() >= low && value->get<int64_t>() <= high;
        if (!inRange)
            Fail(field, "must be between " + std::to_string(low) + " and " + std::to_string(high));
        // After the range check the value fits in int32_t, because every caller passes a high no
        // larger than INT32_MAX.
        return static_cast<int32_t>(value->get<int64_t>());
    }

    // Only the rows and columns given are written; e.g. {"cells":{"3":["a",1]}} sets row 3 columns
    // 0 and 1, and the other cells keep what the Report already holds.
    void Cells(std::array<std::array<Variant, kColumns>, kRows>& cells) const
    {
        const json* value = Find("cells");
        if (!value)
            return;
        if (!value->is_object())
            Fail("cells", "must be an object mapping a row 0..17 to its cells");
        for (const auto& [key, row] : value->items()) {
            const std::string field = "cells." + key;
            const int index = RowIndex(key);
            if (index < 0)
                Fail(field, "is not a report row 0..17");
            // Refusing more than kColumns entries keeps the column index inside the row array
            // below.
            if (!row.is_array() || row.size() > kColumns)
                Fail(field, "must be an array of at most 6 cells");
            for (size_t column = 0; column < row.size(); ++column)
                cells[static_cast<size_t>(index)][column] =
                    Scalar(row[column], field + "[" + std::to_string(column) + "]", Numbers::AllDouble);
        }
    }

    // The name of a control ("cmdNext"), or of an element of a control array
    // ("picIconView(3)") when withIndex is set; empty when the field is absent
    // and not required.
    std::string Name(const char* field, bool required, bool withIndex) const
    {
        // String enforces the type and presence. The name pattern is checked only when the field
        // exists, so an absent optional window yields "".
        std::string name = String(field, required);
        if (Find(field) && !IsName(name, withIndex))
            Fail(field, withIndex ? "must be a control name such as \"cmdNext\" or \"picIconView(3)\""
                                  : "must be a window name such as \"frmMonitor\"");
        return name;
    }

    KeyEvent KeyPress(const char* field) const
    {
        // The key name must be present and a string; KeyNamed then decides whether it is a letter
        // or one of the named keys.
        const std::string name = String(field, true);
        if (std::optional<KeyEvent> key = KeyNamed(name))
            return *key;
        Fail(field, "names no known key: \"" + name + "\" (PageDown, PageUp, Left, Right, Space, Escape, Enter, F1 "
                    "or a letter)");
    }

    // Event data: an array of typed values; an empty array when absent.
    std::vector<Variant> Data(const char* field) const
    {
        const json* value = Find(field);
        if (!value)
            return {};
        if (!value->is_array())
            Fail(field, "must be an array");
        std::vector<Variant> data;
        // Each element is named in errors as e.g. "data[2]", and numbers are typed by TypedNumber,
        // so 7 becomes a 16-bit integer.
        for (size_t index = 0; index < value->size(); ++index)
            data.push_back(Scalar((*value)[index], std::string(field) + "[" + std::to_string(index) + "]",
                                  Numbers::Typed));
        return data;
    }

private:
    static int RowIndex(const std::string& key)
    {
        // Only one spelling per row is accepted: "7" is accepted but "07", "-1", "" and "123" are
        // not. Because at most two digits get through, stoi cannot overflow; "17" gives 17 and
        // "18" gives -1.
        if (key.empty() || key.size() > 2 || key.find_first_not_of("0123456789") != std::string::npos ||
            (key.size() == 2 && key[0] == '0'))
            return -1;
        const int row = std::stoi(key);
        return row < kRows ? row : -1;
    }

    static bool IsIdentifier(std::string_view text)
    {
        // Only ASCII letters and underscore may start an identifier; digits are allowed after the
        // first character.
        const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        return !text.empty() && isLetter(text.front()) &&
               std::all_of(text.begin(), text.end(), [&](char c) { return isLetter(c) || isDigit(c); });
    }

    // "name" or, with withIndex, also "name(index)" with a decimal index 0..32767.
    static bool IsName(std::string_view text, bool withIndex)
    {
        // For "picIconView(3)" open is 11 and the size is 14, so the index below is substr(12, 14
        // - 11 - 2) = "3".
        const size_t open = text.find('(');
        if (open == std::string_view::npos)
            return IsIdentifier(text);
        // Without withIndex any '(' is refused; with it, the text must end in ')'.
        if (!withIndex || text.back() != ')')
            return false;
        const std::string_view index = text.substr(open + 1, text.size() - open - 2);
        // At most five digits keeps stoi within int range, so "32767" passes and "32768" fails; a
        // leading zero as in "03" is refused.
        const bool wellFormed = !index.empty() && index.size() <= 5 &&
                                index.find_first_not_of("0123456789") == std::string_view::npos &&
                                (index.size() == 1 || index[0] != '0') && std::stoi(std::string(index)) <= INT16_MAX;
        // The part before '(' must itself be an identifier, so "(3)" and "3x(1)" fail.
        return wellFormed && IsIdentifier(text.substr(0, open));
    }

    // How JSON numbers become typed values: report cells are 64-bit floats;
    // host event data keep whole numbers (written without a fraction or an
    // exponent) as 16-bit, else 32-bit integers where they fit.
    enum class Numbers { AllDouble, Typed };

    Variant Scalar(const json& cell, const std::string& field, Numbers numbers) const
    {
        // Typed numbers go through TypedNumber so that scenario event data and host bridge
        // arguments get the same types for the same text.
        if (cell.is_number())
            return numbers == Numbers::Typed ? TypedNumber(cell) : Variant(cell.get<double>());
        if (cell.is_string())
            return Variant(cell.get<std::string>());
        if (cell.is_boolean())
            return Variant(cell.get<bool>());
        if (cell.is_null())
            return Variant::Null();
        // JSON objects and arrays reach this Fail.
        Fail(field, "must be a number, a string, true, false or null");
    }

    const json& m_object;
    std::string m_where;
};

Report ReadReport(const FieldReader& fields)
{
    constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
    Report report;
    report.format = fields.String("format", true);
    report.feature = fields.String("feature");
    report.seq = fields.Integer("seq", std::numeric_limits<int32_t>::min(), kInt32Max, 0);
    report.decimals = fields.Integer("decimals", 0, kInt32Max, 3);
    report.decimals17 = fields.Integer("decimals17", 0, kInt32Max, report.decimals);
    report.limit = fields.Boolean("limit");
    report.mmc = fields.Boolean("mmc");
    report.mmcBonus = fields.Number("mmcBonus");
    fields.Cells(report.cells);
    return report;
}

DialogAnswer ReadAnswer(const FieldReader& fields)
{
    DialogAnswer answer;
    // The "answer" field names the dialog kind; ParseLine only comes here when that field is
    // present.
    const std::string kind = fields.String("answer", true);
    if (kind == "colour")
        answer.kind = DialogKind::Colour;
    else if (kind == "file")
        answer.kind = DialogKind::File;
    else
        fields.Fail("answer", "names no known dialog: \"" + kind + "\" (colour or file)");
    answer.cancel = fields.Boolean("cancel");
    // A cancelled answer needs neither value nor path, and any that are given are not read.
    if (answer.cancel)
        return answer;
    if (answer.kind == DialogKind::Colour)
        answer.colour = fields.RequiredInteger("value", 0, 0xFFFFFF);
    else if ((answer.path = fields.String("path", true)).empty())
        fields.Fail("path", "must name a file (or give \"cancel\":true)");
    return answer;
}

} // namespace

Event ParseLine(std::string_view jsonLine, int lineNumber)
{
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // With allow_exceptions false, bad JSON yields a discarded value instead of throwing, so the
    // error can carry the line number.
    const json object = json::parse(jsonLine, nullptr, false);
    if (object.is_discarded())
        throw Error(err::kScenarioSyntax, "Scenario", where + "not valid JSON");
    if (!object.is_object())
        throw Error(err::kScenarioSyntax, "Scenario", where + "not a JSON object");

    const FieldReader fields(object, lineNumber);
    // "answer" is tested before "event", so a line holding both is read as a dialog answer.
    if (fields.Find("answer"))
        return ReadAnswer(fields);
    const std::string name = fields.String("event", true);
    if (name == "report")
        return ReportEvent{ReadReport(fields)};
    if (name == "start")
        return StartEvent{fields.String("settings")};
    if (name == "end")
        return EndEvent{};
    if (name == "abort")
        return AbortEvent{};
    if (name == "restart")
        return RestartEvent{};
    if (name == "message")
        return MessageEvent{static_cast<int16_t>(fields.Integer("id", INT16_MIN, INT16_MAX, 0))};
    if (name == "wait")
        return WaitEvent{fields.Integer("ms", 0, std::numeric_limits<int32_t>::max(), 0)};
    if (name == "click")
        return ClickEvent{fields.Name("control", true, true), fields.Name("window", false, false)};
    if (name == "key")
        return fields.KeyPress("key");
    if (name == "close")
        return CloseEvent{fields.Name("window", false, false)};
    if (name == "tick")
        return TickEvent{fields.RequiredInteger("seconds", 0, std::numeric_limits<int32_t>::max())};
    if (name == "editProperties")
        return EditPropertiesEvent{fields.String("key", true)};
    if (name == "editPIF")
        return EditPIFEvent{fields.String("dir"), fields.String("file", true)};
    // Unlike "message", the raw event's id is required; data defaults to an empty array.
    if (name == "event")
        return RawEvent{static_cast<int16_t>(fields.RequiredInteger("id", INT16_MIN, INT16_MAX)), fields.Data("data")};
    // Fail does not return, so no return is needed after it.
    fields.Fail("event", "names no known event: \"" + name + "\"");
}

// Unlike ParseLine, no "event" field is needed; line number 0 keeps the "line n:" prefix out of
// messages.
Report ReadReportFields(const nlohmann::json& fields)
{
    if (!fields.is_object())
        throw Error(err::kScenarioSyntax, "Scenario", "a report must be a JSON object");
    return ReadReport(FieldReader(fields, 0));
}

std::optional<KeyEvent> KeyNamed(std::string_view name)
{
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case and leaves upper case
    // unchanged, so "j" and "J" both give 'J'.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return KeyEvent{Key::Letter, static_cast<char>(name[0] & ~0x20)};  // the key, not the character: upper case
    // The comparison is case-sensitive, so "pagedown" names no key.
    for (const auto& [keyName, key] : kKeyNames) {
        if (name == keyName)
            return KeyEvent{key, 0};
    }
    return std::nullopt;
}

// Inverse of KeyNamed: a letter comes back as its stored upper-case letter, a named key as its
// table name, and anything else as "".
std::string KeyName(const KeyEvent& key)
{
    if (key.key == Key::Letter)
        return std::string(1, key.letter);
    for (const auto& [keyName, named] : kKeyNames) {
        if (named == key.key)
            return keyName;
    }
    return {};
}

std::optional<TextLine> LineCursor::Next()
{
    while (m_next < m_text.size()) {
        // find gives npos on a last line with no line feed, and min clamps that to the text size;
        // m_next then passes the size and ends the loop.
        const size_t end = std::min(m_text.find('\n', m_next), m_text.size());
        const std::string_view line = m_text.substr(m_next, end - m_next);
        m_next = end + 1;
        // Blank lines are still counted, so each number matches the line's position in the text.
        ++m_number;
        // Lines holding only spaces, tabs and CR are skipped; a CR ending a CRLF line stays in the
        // returned text.
        if (line.find_first_not_of(" \t\r") != std::string_view::npos)
            return TextLine{m_number, line};
    }
    return std::nullopt;
}

std::vector<Line> ParseScenario(std::string_view text)
{
    std::vector<Line> lines;
    LineCursor cursor(text);
    // The first ParseLine error propagates and the partly filled vector is dropped.
    while (const std::optional<TextLine> line = cursor.Next())
        lines.push_back({line->number, ParseLine(line->text, line->number)});
    return lines;
}

std::vector<Line> ReadScenarioFile(std::string_view path)
{
    return ParseScenario(fs::ReadFile(path, fs::kLargestScenario));
}

} // namespace zel::scenario

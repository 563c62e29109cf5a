#include "scenario/ScenarioReader.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace zel::scenario {

namespace {

using nlohmann::json;

// Reads the fields of one event object and names the line and the field in
// every complaint.
class FieldReader {
public:
    FieldReader(const json& object, int lineNumber) : m_object(object), m_line(lineNumber) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const
    {
        throw Error(err::kScenarioSyntax, "Scenario",
                    "line " + std::to_string(m_line) + ": field \"" + field + "\" " + problem);
    }

    const json* Find(const char* field) const
    {
        const auto found = m_object.find(field);
        return found == m_object.end() ? nullptr : &*found;
    }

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

    bool Boolean(const char* field) const
    {
        const json* value = Find(field);
        if (!value)
            return false;
        if (!value->is_boolean())
            Fail(field, "must be true or false");
        return value->get<bool>();
    }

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
        const json* value = Find(field);
        if (!value)
            return fallback;
        if (!value->is_number_integer())
            Fail(field, "must be an integer");
        const bool inRange = value->is_number_unsigned()
                                 ? value->get<uint64_t>() <= static_cast<uint64_t>(high)
                                 : value->get<int64_t>() >= low && value->get<int64_t>() <= high;
        if (!inRange)
            Fail(field, "must be between " + std::to_string(low) + " and " + std::to_string(high));
        return static_cast<int32_t>(value->get<int64_t>());
    }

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
            if (!row.is_array() || row.size() > kColumns)
                Fail(field, "must be an array of at most 6 cells");
            for (size_t column = 0; column < row.size(); ++column)
                cells[static_cast<size_t>(index)][column] =
                    Cell(row[column], field + "[" + std::to_string(column) + "]");
        }
    }

private:
    static int RowIndex(const std::string& key)
    {
        if (key.empty() || key.size() > 2 || key.find_first_not_of("0123456789") != std::string::npos ||
            (key.size() == 2 && key[0] == '0'))
            return -1;
        const int row = std::stoi(key);
        return row < kRows ? row : -1;
    }

    Variant Cell(const json& cell, const std::string& field) const
    {
        if (cell.is_number())
            return Variant(cell.get<double>());
        if (cell.is_string())
            return Variant(cell.get<std::string>());
        if (cell.is_boolean())
            return Variant(cell.get<bool>());
        if (cell.is_null())
            return Variant::Null();
        Fail(field, "must be a number, a string, true, false or null");
    }

    const json& m_object;
    int m_line;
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

} // namespace

Event ParseLine(std::string_view jsonLine, int lineNumber)
{
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const json object = json::parse(jsonLine, nullptr, false);
    if (object.is_discarded())
        throw Error(err::kScenarioSyntax, "Scenario", where + "not valid JSON");
    if (!object.is_object())
        throw Error(err::kScenarioSyntax, "Scenario", where + "not a JSON object");

    const FieldReader fields(object, lineNumber);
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
    fields.Fail("event", "names no known event: \"" + name + "\"");
}

std::vector<Line> ParseScenario(std::string_view text)
{
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        lines.push_back({number, ParseLine(line, number)});
    }
    return lines;
}

std::vector<Line> ReadScenarioFile(std::string_view path)
{
    return ParseScenario(fs::ReadFile(path));
}

} // namespace zel::scenario

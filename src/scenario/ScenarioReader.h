// Reads scenario events from JSON lines. A line that is not a JSON object,
// names no known event, or has a field of the wrong type is refused with
// error 5003 whose description names the line and the field.
#pragma once

#include "scenario/ScenarioEvent.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::scenario {

// A line of a scenario text and its number, counted from 1.
struct TextLine {
    int number = 0;
    std::string_view text;
};

// Walks a scenario text line by line, skipping blank lines, so that a player
// can read each line only when its turn comes. The text must outlive it.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}
    // The next line that is not blank; none at the end of the text.
    std::optional<TextLine> Next();

private:
    std::string_view m_text;
    size_t m_next = 0;
    int m_number = 0;
};

// One line; lineNumber only names it in errors.
Event ParseLine(std::string_view jsonLine, int lineNumber);

// The fields of a report line given on their own (as the host bridge
// receives them): "format", "feature", "seq", "cells" ...; other fields are
// not read. Raises error 5003 naming the field that is missing or wrong.
Report ReadReportFields(const nlohmann::json& fields);

// The key a scenario names: "PageDown", "PageUp", "Left", "Right", "Space",
// "Escape", "Enter", "F1", or a single letter in either case; none for
// another name.
std::optional<KeyEvent> KeyNamed(std::string_view name);
// The scenario's name of a key ("PageDown", "J").
std::string KeyName(const KeyEvent& key);

// A whole scenario file. Blank lines are skipped; the first bad line raises
// the error, so a caller never acts on part of a broken file.
std::vector<Line> ParseScenario(std::string_view text);

// ParseScenario of a file; file errors as zel::fs::ReadFile raises them.
std::vector<Line> ReadScenarioFile(std::string_view path);

} // namespace zel::scenario

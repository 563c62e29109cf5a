// Reads scenario events from JSON lines. A line that is not a JSON object,
// names no known event, or has a field of the wrong type is refused with
// error 5003 whose description names the line and the field.
#pragma once

#include "scenario/ScenarioEvent.h"

#include <string_view>
#include <vector>

namespace zel::scenario {

// One line; lineNumber only names it in errors.
Event ParseLine(std::string_view jsonLine, int lineNumber);

// A whole scenario file. Blank lines are skipped; the first bad line raises
// the error, so a caller never acts on part of a broken file.
std::vector<Line> ParseScenario(std::string_view text);

// ParseScenario of a file; file errors as zel::fs::ReadFile raises them.
std::vector<Line> ReadScenarioFile(std::string_view path);

} // namespace zel::scenario

// Status that reads without colour: a shape beside each value's number (a
// check mark for OK, an exclamation mark for a warning, a cross for an
// error) and a thin bar under it showing how much of its tolerance the
// deviation uses. Both are station settings, off by default; off, a value
// line is drawn exactly as without them.
#pragma once

#include <cstdint>
#include <optional>

class QColor;
class QPainter;
class QRect;

namespace zel {

class Value;

struct StatusDisplay {
    bool marks = false;  // ZelStation StatusMarks
    bool bars = false;   // ZelStation ToleranceBars
    bool operator==(const StatusDisplay&) const = default;
};

// The station's settings; both off when the key or a value is missing.
StatusDisplay StationStatusDisplay();

// How much of its tolerance the value's displayed deviation uses: 0 at the
// nominal, 1 on a bound, more beyond it. None for a value that is no
// classified deviation (column 4, status 1 to 3) with a number; infinity for
// a deviation on a side without tolerance.
std::optional<double> ToleranceUse(const Value& value);

// Draws the status shape centred in `box`; nothing for status 0 or unknown.
void DrawStatusMark(QPainter& painter, const QRect& box, int16_t status);
// Draws the bar in `box`: the used part dark on a light track, up to the
// whole width; beyond 100 % the whole bar in `errorColor`, outlined.
void DrawToleranceBar(QPainter& painter, const QRect& box, double use, const QColor& errorColor);

} // namespace zel

// Result evaluation outside the document classes: the report flags decoded
// from a report format, rounding to a number of decimals as the display shows
// it, the display text of a reading, and the classification of a deviation
// against its tolerance bounds. The document members build on these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

class InspectionData;
class Value;

// Tolerance status of a value, and the worst status of a group.
namespace status {
constexpr int16_t kEmpty = 0;    // not evaluated, no tolerance, or an incomplete average
constexpr int16_t kOK = 1;
constexpr int16_t kWarning = 2;  // outside the warning zone, inside the tolerance
constexpr int16_t kError = 3;    // outside the tolerance
}  // namespace status

constexpr int kReportRows = 18;
constexpr int kReportColumns = 6;
// Report columns: 0 actual, 1 nominal, 2 plus tolerance, 3 minus tolerance,
// 4 deviation, 5 out of tolerance.
constexpr int16_t kDeviationColumn = 4;

using RowFlags = std::array<bool, kReportRows>;
using ColumnFlags = std::array<bool, kReportColumns>;

// Which rows and columns of the measurement report a report event carries.
struct ReportFlags {
    RowFlags bRows{};
    ColumnFlags bCols{};
};

// Decodes a report format "COLUMNS:ROWS" (e.g. "ANPD:CD"), case-insensitively.
// Characters outside the row and column tables are ignored; without a ":"
// no flag is set.
ReportFlags DecodeReportFormat(std::string_view sCmd);

// Report rows 9 to 13 hold one-sided zones: a tolerance from 0 up to the
// plus tolerance (position, flatness and the like), not a deviation both ways.
bool IsOneSidedZone(int16_t row);

struct ToleranceBounds {
    double plusTol = 0;
    double minusTol = 0;
    double softPlusTol = 0;
    double softMinusTol = 0;
};
ToleranceBounds BoundsOf(const Value& value);

// Status of x: 1 when x is 0, else 3 outside the tolerance, 2 outside the
// warning zone, 1 inside. Bounds are inclusive.
int16_t ClassifyAgainstBounds(double x, const ToleranceBounds& bounds);

// Decimals beyond this carry no information in a double; larger counts
// (from a damaged file) are treated as this many.
constexpr int kMaxDecimals = 15;

// x rounded to `decimals` decimals, halves away from zero, on x's decimal
// form with 15 significant digits (2.675 gives 2.68). A result of zero is +0.
// Throws error 5 for a negative count and error 6 when x is not finite.
double RoundToDecimals(double x, int decimals);

// x with a fixed number of decimals (rounded as above), the regional decimal
// separator and no digit before it when the integer part is 0: ".500",
// "-.250", "12.346", ".000"; with 0 decimals "12." and ".". A count below 0
// counts as 0. Not-finite numbers give their shortest text.
std::string FormatDecimals(double x, int decimals);

// The value's display text read back as a number, computed without building
// the text where the reading is a float. Nullopt when the text is not a number.
std::optional<double> DisplayedNumber(const Value& value);

// The reported feature's name (S1D) as icons keep theirs: blanks around it
// removed, upper case. Throws what the component throws.
std::string ReportedFeatureName(InspectionData& core);

// Reads a display text back as a number; "." and "-." (zero shown with no
// decimals) read as 0. Nullopt when the text is not a number.
std::optional<double> ReadDisplayNumber(std::string_view text);

} // namespace zel

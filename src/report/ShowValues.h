// Every value of a slide show in display order, with the slide and icon it
// belongs to: the walk both the PDF values table and the history export
// make, so that they list the same rows in the same order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class Icon;
class Slide;
class SlideShow;
class Value;

struct ShowValue {
    int32_t slideNumber = 0;  // 1-based position in the show
    const Slide* slide = nullptr;
    const Icon* icon = nullptr;
    const Value* value = nullptr;
};

// The values of every slide, icon by icon, in the show's order. The
// references stay valid while the show is unchanged.
std::vector<ShowValue> ListValues(const SlideShow& show);

// A value's or a run's status as the report groups it: 1 OK, 2 warning,
// 3 error; anything else counts as 0, not evaluated.
int16_t ReportedStatus(int16_t tolerance);

// The feature an icon is bound to, as a person reads it: its name, or "#"
// and the sequence number.
std::string FeatureLabel(const Icon& icon);

// The reading as a number with full precision (a float to the digits it
// holds), or none when it is empty, null, text that is no number, a date or
// a Boolean.
std::optional<double> MeasuredNumber(const Value& value);
// Significant digits worth writing for the reading's type: 7 for a 32-bit
// float, 15 otherwise.
int SignificantDigits(const Value& value);

} // namespace zel

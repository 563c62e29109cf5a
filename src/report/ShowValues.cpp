/*
 * Flattens a show's slides, icons and values into one list in show order, and turns a value's
 * status, icon and reading into the forms the report prints: a status group, a feature label, a
 * number and a digit count.
 */
#include "report/ShowValues.h"

#include "document/SlideShow.h"
#include "platform/Error.h"

namespace zel {

std::vector<ShowValue> ListValues(const SlideShow& show)
{
    std::vector<ShowValue> values;
    // Every slide is counted, even one without values, so the number matches the slide's position
    // in the show.
    int32_t slideNumber = 0;
    for (const Slide& slide : show.Slides()) {
        ++slideNumber;
        for (const Icon& icon : slide.Icons())
            for (const Value& value : icon.Values())
                values.push_back({slideNumber, &slide, &icon, &value});
    }
    return values;
}

int16_t ReportedStatus(int16_t tolerance)
{
    // Example: 2 stays 2, while 4 or -1 becomes 0.
    return tolerance >= 1 && tolerance <= 3 ? tolerance : int16_t{0};
}

std::string FeatureLabel(const Icon& icon)
{
    return icon.IsSequenceNumber() ? "#" + std::to_string(icon.SequenceNumber()) : icon.FeatureName();
}

std::optional<double> MeasuredNumber(const Value& value)
{
    const Variant& reading = value.CurrentValue();
    switch (reading.Type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Byte:
        return reading.ToDouble();
    case VarType::String:
        // A component may deliver a number as text in the regional form.
        try {
            // IsNumeric is checked first; a conversion that still throws Error yields no number
            // instead of failing the report.
            return reading.IsNumeric() ? std::optional<double>(reading.ToDouble()) : std::nullopt;
        } catch (const Error&) {
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

int SignificantDigits(const Value& value)
{
    // Only Single gives 7; every other type, text included, gives 15.
    return value.CurrentValue().Type() == VarType::Single ? 7 : 15;
}

} // namespace zel

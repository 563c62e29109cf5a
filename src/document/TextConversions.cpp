/*
 * Converts numbers, Booleans and typed values to and from the text stored in block files. Readers
 * first try a plain decimal integer with std::from_chars. Anything else goes to the current
 * regional settings, and a text those cannot read throws a type-mismatch Error, while a number
 * that does not fit throws an overflow Error. Writers of doubles and singles emit std::to_chars'
 * shortest positional text with the regional decimal separator, and fall back to the regional
 * formatter for every other case. TypedValueToText and TextToTypedValue wrap these conversions in
 * a KIND|data form.
 */
#include "document/TextConversions.h"

#include "document/CodePageText.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Regional.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zel {
namespace {

// Source name given to every Error thrown in this file.
constexpr const char* kSource = "TextConversions";

// The offending text is quoted in the message so a bad file entry can be found.
[[noreturn]] void ThrowTypeMismatch(std::string_view text)
{
    throw Error(err::kTypeMismatch, kSource, "Type mismatch: \"" + std::string(text) + "\"");
}

[[noreturn]] void ThrowOverflow(std::string_view text)
{
    throw Error(err::kOverflow, kSource, "Overflow: \"" + std::string(text) + "\"");
}

// Plain decimal digits need no regional parsing; everything else does.
std::optional<int64_t> PlainInteger(std::string_view text)
{
    // At most 12 characters, so any digit run that from_chars accepts fits an int64. from_chars
    // takes an optional leading minus but no plus sign, spaces or separators. A text it reads only
    // partly fails the end check, so "12,5" or "1e3" go on to regional parsing.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int64_t TextToInteger(std::string_view text, int64_t low, int64_t high)
{
    int64_t value = 0;
    // Plain integers skip rounding but still meet the range check below.
    if (const auto plain = PlainInteger(text)) {
        value = *plain;
    } else {
        // The regional reader takes fractions, for example "2.5" reads 2.5, which rounds to 2,
        // while "3.5" rounds to 4.
        const double number = TextToDouble(text);
        const double rounded = std::nearbyint(number);  // halves to even
        // The negated comparison also rejects NaN. The check comes before the cast because
        // converting an out-of-range double to int64 is undefined.
        if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
            ThrowOverflow(text);
        value = static_cast<int64_t>(rounded);
    }
    // Plain integers are range-checked here, e.g. "40000" read as an Int16 throws overflow.
    if (value < low || value > high)
        ThrowOverflow(text);
    return value;
}

// The shortest text that reads back as the value, when it is positional and
// has at most maxDigits significant digits; the regional formatter handles
// every other case. Saving a large show spends most of its time here.
template <class Number>
std::optional<std::string> ShortestPositional(Number value, int maxDigits)
{
    char buffer[64];
    // Without a format argument, to_chars writes the shortest text that reads back exactly. That
    // text may be scientific when shorter, e.g. 1e+20, which the loop below rejects.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Zero is left to the regional formatter.
    if (error != std::errc() || value == 0)
        return std::nullopt;
    std::string text(buffer, end);
    // Counts significant digits: zeros before the first non-zero digit, the sign and the point are
    // not counted. "-0.00125" gives 3 and "1200" gives 4.
    int digits = 0;
    bool leading = true;
    for (const char c : text) {
        if (c == 'e' || c == 'n' || c == 'i')  // exponent, nan, inf
            return std::nullopt;
        if (c >= '1' && c <= '9')
            leading = false;
        if (c >= '0' && c <= '9' && !leading)
            ++digits;
    }
    if (digits > maxDigits)
        return std::nullopt;
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, Regional::Current().DecimalSeparator());
    return text;
}

} // namespace

int16_t TextToInt16(std::string_view text)
{
    return static_cast<int16_t>(
        TextToInteger(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t TextToInt32(std::string_view text)
{
    return static_cast<int32_t>(
        TextToInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double TextToDouble(std::string_view text)
{
    if (const auto plain = PlainInteger(text))
        return static_cast<double>(*plain);
    const auto number = Regional::Current().ParseNumber(text);
    if (!number)
        ThrowTypeMismatch(text);
    return *number;
}

bool TextToBoolean(std::string_view text)
{
    const std::string upper = detail::UpperCase(text);
    if (upper == "TRUE")
        return true;
    if (upper == "FALSE")
        return false;
    return TextToDouble(text) != 0;
}

std::string BooleanToText(bool value)
{
    return value ? "True" : "False";
}

std::string DoubleToText(double value)
{
    // A double such as 0.30000000000000004 needs 17 digits, so it goes to the regional formatter
    // rounded to 15.
    if (auto text = ShortestPositional(value, 15))
        return *text;
    return Regional::Current().FormatNumber(value, 15);
}

std::string SingleToText(float value)
{
    // A float's shortest text never needs more than 9 digits, so zero, exponent forms, NaN and
    // infinity reach the loop.
    if (auto text = ShortestPositional(value, 9))
        return *text;
    const Regional& regional = Regional::Current();
    // Tries precisions from 1 upwards and keeps the first text that the regional reader turns back
    // into the same float.
    for (int digits = 1; digits < 9; ++digits) {
        std::string text = regional.FormatNumber(value, digits);
        const auto back = regional.ParseNumber(text);
        if (back && static_cast<float>(*back) == value)
            return text;
    }
    return regional.FormatNumber(value, 9);  // nine digits always read back
}

std::string TypedValueToText(const Variant& value)
{
    // Empty and Null are written as a bare kind word; every other kind is written as kind, bar,
    // then the value's text.
    switch (value.Type()) {
    case VarType::Empty:
        return "EMPTY";
    case VarType::Null:
        return "NULL";
    case VarType::Integer:
        return "INTEGER|" + std::to_string(value.AsInt16());
    case VarType::Long:
        return "LONG|" + std::to_string(value.AsInt32());
    case VarType::Single:
        return "SINGLE|" + SingleToText(value.AsSingle());
    case VarType::Double:
        return "DOUBLE|" + DoubleToText(value.AsDouble());
    case VarType::Date:
        // Dates use the regional general date form, the same form ParseGeneralDate reads at the
        // DATE branch below.
        return "DATE|" + Regional::Current().FormatGeneralDate(value.AsDate());
    case VarType::String:
        return "STRING|" + value.AsString();
    case VarType::Boolean:
        return "BOOLEAN|" + BooleanToText(value.AsBool());
    case VarType::Byte:
        return "BYTE|" + std::to_string(value.AsByte());
    default:
        return "UNSUPPORTED";
    }
}

Variant TextToTypedValue(std::string_view text)
{
    // Without a bar the whole text is the kind word and data stays empty.
    const auto bar = text.find('|');
    const std::string_view kind = text.substr(0, bar);
    // Kind words match in any letter case, so "integer|5" reads like "INTEGER|5".
    auto is = [kind](std::string_view word) { return detail::EqualsNoCase(kind, word); };
    std::string_view data;
    if (bar != std::string_view::npos) {
        data = text.substr(bar + 1);
        data = data.substr(0, data.find('|'));  // a "|" inside the data ends it
    }
    // Numeric and Boolean kinds read an empty data field as 0, so "INTEGER|" and "INTEGER" both
    // give 0.
    auto dataOr = [&](std::string_view fallback) { return data.empty() ? fallback : data; };

    if (is("INTEGER"))
        return Variant(TextToInt16(dataOr("0")));
    if (is("LONG"))
        return Variant(TextToInt32(dataOr("0")));
    if (is("SINGLE")) {
        const double number = TextToDouble(dataOr("0"));
        // Numbers up to half a step above the largest single still round to it.
        static const double kSingleLimit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
        // Infinities and NaN skip this check and become the float infinity or NaN.
        if (std::isfinite(number) && std::fabs(number) >= kSingleLimit)
            ThrowOverflow(data);
        return Variant(static_cast<float>(number));
    }
    if (is("DOUBLE"))
        return Variant(TextToDouble(dataOr("0")));
    if (is("DATE")) {
        const auto date = Regional::Current().ParseGeneralDate(data);
        if (!date)
            ThrowTypeMismatch(data);
        return Variant::Date(*date);
    }
    if (is("STRING"))
        return Variant(std::string(data));
    if (is("BOOLEAN"))
        return Variant(TextToBoolean(dataOr("0")));
    if (is("BYTE"))
        return Variant::Byte(static_cast<uint8_t>(TextToInteger(dataOr("0"), 0, 255)));
    if (is("NULL"))
        return Variant::Null();
    return Variant();  // EMPTY, an empty kind word, UNSUPPORTED and unknown kinds
}

} // namespace zel

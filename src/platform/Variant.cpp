#include "Variant.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "Regional.h"

#include <cmath>

namespace zel {

namespace {

[[noreturn]] void ThrowTypeMismatch(const char* source)
{
    throw Error(err::kTypeMismatch, source, "Type mismatch");
}

} // namespace

Variant::Variant(int16_t value) : m_type(VarType::Integer), m_value(value) {}
Variant::Variant(int32_t value) : m_type(VarType::Long), m_value(value) {}
Variant::Variant(float value) : m_type(VarType::Single), m_value(value) {}
Variant::Variant(double value) : m_type(VarType::Double), m_value(value) {}
Variant::Variant(std::string value) : m_type(VarType::String), m_value(std::move(value)) {}
// A null pointer gives an empty String rather than Empty.
Variant::Variant(const char* value) : Variant(std::string(value ? value : "")) {}
Variant::Variant(bool value) : m_type(VarType::Boolean), m_value(value) {}
Variant::Variant(std::vector<Variant> elements) : m_type(VarType::Array), m_value(std::move(elements)) {}

// The stored alternative alone cannot set the type code, because a Date's double would otherwise
// read as Double; these factories therefore name the code.
Variant Variant::Null() { return Variant(VarType::Null, std::in_place_type<std::monostate>, {}); }
Variant Variant::Date(double oleDate) { return Variant(VarType::Date, std::in_place_type<double>, oleDate); }
Variant Variant::Byte(uint8_t value) { return Variant(VarType::Byte, std::in_place_type<uint8_t>, value); }
Variant Variant::Object(std::shared_ptr<void> object)
{
    return Variant(VarType::Object, std::in_place_type<std::shared_ptr<void>>, std::move(object));
}

bool Variant::IsNumeric() const
{
    switch (m_type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Byte:
        return true;
    case VarType::String:
        // A string counts as numeric only when the current regional parser accepts it, so the same
        // text can give different answers under different regional settings.
        return Regional::Current().ParseNumber(std::get<std::string>(m_value)).has_value();
    default:
        return false;
    }
}

int16_t Variant::AsInt16() const
{
    if (m_type != VarType::Integer)
        ThrowTypeMismatch("Variant.AsInt16");
    return std::get<int16_t>(m_value);
}

int32_t Variant::AsInt32() const
{
    // There is no widening: an Integer holding 5 throws here instead of giving 5.
    if (m_type != VarType::Long)
        ThrowTypeMismatch("Variant.AsInt32");
    return std::get<int32_t>(m_value);
}

float Variant::AsSingle() const
{
    if (m_type != VarType::Single)
        ThrowTypeMismatch("Variant.AsSingle");
    return std::get<float>(m_value);
}

double Variant::AsDouble() const
{
    // A Date throws here too, even though it stores a double.
    if (m_type != VarType::Double)
        ThrowTypeMismatch("Variant.AsDouble");
    return std::get<double>(m_value);
}

double Variant::AsDate() const
{
    if (m_type != VarType::Date)
        ThrowTypeMismatch("Variant.AsDate");
    return std::get<double>(m_value);
}

const std::string& Variant::AsString() const
{
    if (m_type != VarType::String)
        ThrowTypeMismatch("Variant.AsString");
    return std::get<std::string>(m_value);
}

bool Variant::AsBool() const
{
    if (m_type != VarType::Boolean)
        ThrowTypeMismatch("Variant.AsBool");
    return std::get<bool>(m_value);
}

uint8_t Variant::AsByte() const
{
    if (m_type != VarType::Byte)
        ThrowTypeMismatch("Variant.AsByte");
    return std::get<uint8_t>(m_value);
}

const std::shared_ptr<void>& Variant::AsObject() const
{
    if (m_type != VarType::Object)
        ThrowTypeMismatch("Variant.AsObject");
    return std::get<std::shared_ptr<void>>(m_value);
}

const std::vector<Variant>& Variant::AsArray() const
{
    if (m_type != VarType::Array)
        ThrowTypeMismatch("Variant.AsArray");
    return std::get<std::vector<Variant>>(m_value);
}

std::string Variant::ToText() const
{
    const Regional& regional = Regional::Current();
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::Integer:
        // Integers are written in plain decimal, without regional formatting.
        return std::to_string(std::get<int16_t>(m_value));
    case VarType::Long:
        return std::to_string(std::get<int32_t>(m_value));
    case VarType::Byte:
        return std::to_string(std::get<uint8_t>(m_value));
    case VarType::Single:
        // A single carries about seven significant digits; more would show
        // the binary noise of the float (0.1f as 0.100000001).
        return regional.FormatNumber(std::get<float>(m_value), 7);
    case VarType::Double:
        // Fifteen significant digits are what a double reliably holds.
        return regional.FormatNumber(std::get<double>(m_value), 15);
    case VarType::Date:
        return regional.FormatGeneralDate(std::get<double>(m_value));
    case VarType::String:
        return std::get<std::string>(m_value);
    case VarType::Boolean:
        // The Boolean text is fixed English and does not follow the regional settings.
        return std::get<bool>(m_value) ? "True" : "False";
    case VarType::Object:
    case VarType::Array:
        // Objects and arrays leave the switch and reach the type-mismatch throw below.
        break;
    }
    ThrowTypeMismatch("Variant.ToText");
}

double Variant::ToDouble() const
{
    switch (m_type) {
    case VarType::Empty:
        // Empty reads as 0, while Null throws.
        return 0.0;
    case VarType::Null:
        throw Error(err::kInvalidUseOfNull, "Variant.ToDouble", "Invalid use of Null");
    case VarType::Integer:
        return std::get<int16_t>(m_value);
    case VarType::Long:
        return std::get<int32_t>(m_value);
    case VarType::Byte:
        return std::get<uint8_t>(m_value);
    case VarType::Single:
        return std::get<float>(m_value);
    case VarType::Double:
    case VarType::Date:
        return std::get<double>(m_value);
    case VarType::Boolean:
        return std::get<bool>(m_value) ? -1.0 : 0.0;  // True is all bits set
    case VarType::String:
        // A string that does not parse as a regional number falls through to the type mismatch.
        if (auto number = Regional::Current().ParseNumber(std::get<std::string>(m_value)))
            return *number;
        break;
    case VarType::Object:
    case VarType::Array:
        break;
    }
    ThrowTypeMismatch("Variant.ToDouble");
}

int64_t Variant::ToInteger(int64_t low, int64_t high, const char* source) const
{
    double value = 0.0;
    try {
        value = ToDouble();
    } catch (const Error& error) {
        throw Error(error.Number(), source, error.Description());
    }
    // nearbyint under the default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    // The negated test also rejects NaN, because every comparison with NaN is false. For example,
    // 32767.5 rounds to the even 32768, which is above INT16_MAX and so raises Overflow.
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        throw Error(err::kOverflow, source, "Overflow");
    return static_cast<int64_t>(rounded);
}

int16_t Variant::ToInt16() const
{
    return static_cast<int16_t>(ToInteger(INT16_MIN, INT16_MAX, "Variant.ToInt16"));
}

int32_t Variant::ToInt32() const
{
    return static_cast<int32_t>(ToInteger(INT32_MIN, INT32_MAX, "Variant.ToInt32"));
}

bool Variant::operator==(const Variant& other) const
{
    // Both the type code and the stored value must match, so Integer 1 and Long 1 differ, and so
    // do a Date and a Double holding the same number. Objects compare by pointer; arrays compare
    // element by element through this same operator.
    return m_type == other.m_type && m_value == other.m_value;
}

} // namespace zel

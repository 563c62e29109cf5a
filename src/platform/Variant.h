// The typed value that crosses every component boundary: host event data,
// report cells and a value's current reading. The type codes are the classic
// component codes, because stored files and hosts carry them as numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zel {

enum class VarType : int16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Boolean = 11,
    Byte = 17,
    Array = 0x2000,
};

class Variant {
public:
    Variant() = default;  // Empty
    Variant(int16_t value);
    Variant(int32_t value);
    Variant(float value);
    Variant(double value);
    Variant(std::string value);
    Variant(const char* value);
    Variant(bool value);
    Variant(std::vector<Variant> elements);

    static Variant Null();
    static Variant Date(double oleDate);  // days since 1899-12-30, fraction = time of day
    static Variant Byte(uint8_t value);
    static Variant Object(std::shared_ptr<void> object);

    VarType Type() const { return m_type; }
    bool IsEmpty() const { return m_type == VarType::Empty; }
    bool IsNull() const { return m_type == VarType::Null; }
    // Numbers, and strings that read as a regional number.
    bool IsNumeric() const;

    // Exact-type accessors: a value of another type throws error 13.
    int16_t AsInt16() const;
    int32_t AsInt32() const;
    float AsSingle() const;
    double AsDouble() const;
    double AsDate() const;
    const std::string& AsString() const;
    bool AsBool() const;
    uint8_t AsByte() const;
    const std::shared_ptr<void>& AsObject() const;
    const std::vector<Variant>& AsArray() const;

    // The default text conversion: integers in decimal, floats in the
    // shortest regional form, "True"/"False", dates in the general date form,
    // "" for Empty and Null. Objects and arrays throw error 13.
    std::string ToText() const;
    // Halves round to even; out of range throws error 6, not a number error 13,
    // Null error 94.
    int16_t ToInt16() const;
    int32_t ToInt32() const;
    // Not a number throws error 13, Null error 94.
    double ToDouble() const;

    bool operator==(const Variant& other) const;

private:
    using Storage = std::variant<std::monostate, int16_t, int32_t, float, double, std::string, bool,
                                 uint8_t, std::shared_ptr<void>, std::vector<Variant>>;
    template <class T>
    Variant(VarType type, std::in_place_type_t<T> kind, T value) : m_type(type), m_value(kind, std::move(value))
    {
    }

    int64_t ToInteger(int64_t low, int64_t high, const char* source) const;

    VarType m_type = VarType::Empty;
    Storage m_value;
};

} // namespace zel

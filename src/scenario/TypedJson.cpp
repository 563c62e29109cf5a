/*
 * Converts JSON values into Variants typed the way a host writes them. TypedNumber picks a 16-bit
 * integer, a 32-bit integer or a double from the number's size and form. TypedValueFromJson does
 * this for scalars and recurses into arrays. It refuses the whole value if any element, at any
 * depth, is an object.
 */
#include "scenario/TypedJson.h"

#include <cstdint>
#include <vector>

namespace zel::scenario {

Variant TypedNumber(const nlohmann::json& number)
{
    // A number with a fraction or exponent is neither unsigned nor integer in nlohmann, so it
    // stays a double: 100 gives int16_t, 40000 gives int32_t, and 3000000000 and 2.0 give double.
    const bool fitsLong = number.is_number_unsigned()
                              ? number.get<uint64_t>() <= uint64_t{INT32_MAX}
                              : number.is_number_integer() && number.get<int64_t>() >= INT32_MIN &&
                                    number.get<int64_t>() <= INT32_MAX;
    if (!fitsLong)
        return Variant(number.get<double>());
    const auto whole = static_cast<int32_t>(number.get<int64_t>());
    if (whole >= INT16_MIN && whole <= INT16_MAX)
        return Variant(static_cast<int16_t>(whole));
    return Variant(whole);
}

std::optional<Variant> TypedValueFromJson(const nlohmann::json& value)
{
    if (value.is_number())
        return TypedNumber(value);
    if (value.is_string())
        return Variant(value.get<std::string>());
    if (value.is_boolean())
        return Variant(value.get<bool>());
    if (value.is_null())
        return Variant::Null();
    if (!value.is_array())
        return std::nullopt;
    std::vector<Variant> elements;
    elements.reserve(value.size());
    for (const nlohmann::json& element : value) {
        std::optional<Variant> typed = TypedValueFromJson(element);
        // One unconvertible element anywhere in a nested array makes the whole array fail.
        if (!typed)
            return std::nullopt;
        elements.push_back(std::move(*typed));
    }
    return Variant(std::move(elements));
}

} // namespace zel::scenario

// Typed values read from JSON as a host writes them, shared by the scenario
// lines' host event data and the host bridge's arguments, so that both give a
// component the same types for the same text.
#pragma once

#include "platform/Variant.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace zel::scenario {

// Whole numbers written without a fraction or an exponent become 16-bit
// integers, else 32-bit integers where they fit; other numbers 64-bit floats.
Variant TypedNumber(const nlohmann::json& number);

// A number as above, a text, true or false, null as the null value, and an
// array element by element (zero-based). None for a JSON object, or for an
// array that holds one: no typed value carries one.
std::optional<Variant> TypedValueFromJson(const nlohmann::json& value);

} // namespace zel::scenario

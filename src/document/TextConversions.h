// The text forms of numbers, Booleans and typed values in block text files:
// written with the user's regional settings, read back by the same rules.
// Readers throw zel::Error 13 for a text that is not of the kind and 6 for a
// number out of the type's range.
#pragma once

#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// A regional number rounded to the type (halves to even).
int16_t TextToInt16(std::string_view text);
int32_t TextToInt32(std::string_view text);
double TextToDouble(std::string_view text);
// "True"/"False" in any letter case, or a number (0 false, other true).
bool TextToBoolean(std::string_view text);

std::string BooleanToText(bool value);
// Shortest form with at most 15 significant digits, regional separator.
std::string DoubleToText(double value);
// Shortest form that reads back as the same single.
std::string SingleToText(float value);

// KIND|data, e.g. INTEGER|5, DOUBLE|0.125, STRING|text, EMPTY.
std::string TypedValueToText(const Variant& value);
// Reads KIND|data; an unknown kind yields Empty, an empty data field its default.
Variant TextToTypedValue(std::string_view text);

} // namespace zel

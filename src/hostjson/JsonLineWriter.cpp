/*
 * Turns host calls and typed values into single JSON lines. CallLines puts "call" first and merges
 * the arguments after it. JsonLine serialises compactly and replaces bad UTF-8, and Write adds the
 * newline and flushes each line at once. ToJson maps each Variant type to its JSON form, recursing
 * into arrays.
 */
#include "hostjson/JsonLineWriter.h"

#include <charconv>
#include <cstdlib>

namespace zel::hostjson {

namespace {

// A 32-bit float widened as written (0.1, not 0.10000000149011612): its
// shortest decimal form read back as a double.
double WidenedAsWritten(float value)
{
    char text[32];
    // One byte is kept for the terminator. to_chars gives the shortest text that reads back as the
    // same float, e.g. 0.1f gives "0.1", which strtod reads as the double 0.1.
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

} // namespace

void JsonLineWriter::Write(const Json& object)
{
    m_out << JsonLine(object) << '\n';
    m_out.flush();
}

std::string JsonLine(const Json& object)
{
    // Indent -1 gives one line with no added spaces, and ensure_ascii false keeps UTF-8 as it is.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

HostCallWriter CallLines(JsonLineWriter& out)
{
    return [&out](const std::string& member, Json arguments) {
        Json line = {{"call", member}};
        // update adds each argument key after "call", which ordered_json keeps in first place.
        line.update(arguments);
        out.Write(line);
    };
}

Json ToJson(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Object:
        return nullptr;
    // Integer and Long stay JSON integers, and Byte becomes an unsigned number.
    case VarType::Integer: return value.AsInt16();
    case VarType::Long: return value.AsInt32();
    case VarType::Single: return WidenedAsWritten(value.AsSingle());
    case VarType::Double: return value.AsDouble();
    case VarType::Byte: return value.AsByte();
    case VarType::Boolean: return value.AsBool();
    case VarType::String: return value.AsString();
    case VarType::Date: return value.ToText();
    case VarType::Array: {
        Json elements = Json::array();
        for (const Variant& element : value.AsArray())
            elements.push_back(ToJson(element));
        return elements;
    }
    }
    // Any type the switch does not list ends here as null.
    return nullptr;
}

} // namespace zel::hostjson

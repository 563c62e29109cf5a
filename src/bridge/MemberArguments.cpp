/*
 * Reads a member call's JSON arguments, by position, as the types its parameters expect. The
 * constructor checks that args is an array with one value per parameter name. Each typed reader
 * goes through Scalar, which refuses null, arrays and objects and turns the rest into a Variant.
 * Number wraps a conversion so that an overflow stays error 6, while any other conversion failure
 * becomes a type mismatch. Errors name the member through the source and the argument through its
 * parameter name.
 */
#include "bridge/MemberArguments.h"

#include "bridge/JsonRpc.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/TextUtil.h"
#include "scenario/TypedJson.h"

#include <algorithm>
#include <optional>

namespace zel::bridge {

namespace {

// What the host sent, shortened for a message.
std::string Shown(const nlohmann::json& value)
{
    // A dump longer than 60 bytes keeps its first 60 and gains "...", so a 100-byte array is shown
    // as 63 bytes.
    constexpr size_t kLongest = 60;
    // Invalid UTF-8 inside strings is replaced rather than raising, so showing a bad argument does
    // not throw while the message is built.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest)
        text = text.substr(0, kLongest) + "...";
    return text;
}

// True when a text of the value, at any depth, holds a NUL.
bool HoldsNul(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (value.is_array())
        return std::any_of(value.begin(), value.end(), [](const nlohmann::json& element) { return HoldsNul(element); });
    return false;
}

} // namespace

MemberArguments::MemberArguments(std::string source, const std::vector<std::string>& parameters,
                                 const nlohmann::json& args)
    : m_source(std::move(source)), m_parameters(parameters), m_args(args)
{
    if (!m_args.is_array())
        throw ProtocolError(rpc::kInvalidParams, "Invalid params: \"args\" must be an array");
    // The count must match exactly; no parameter here is optional.
    if (m_args.size() != m_parameters.size())
        throw ProtocolError(rpc::kInvalidParams, "Invalid params: " + m_source + " takes " +
                                                     std::to_string(m_parameters.size()) + " arguments, not " +
                                                     std::to_string(m_args.size()));
}

void MemberArguments::Mismatch(size_t index, const std::string& expected) const
{
    throw Error(err::kTypeMismatch, m_source,
                "Type mismatch: " + m_parameters.at(index) + " must be " + expected + ", not " + Shown(m_args.at(index)));
}

Variant MemberArguments::Scalar(size_t index, const std::string& expected) const
{
    const nlohmann::json& arg = m_args.at(index);
    if (arg.is_null() || arg.is_array() || arg.is_object())
        Mismatch(index, expected);
    return *scenario::TypedValueFromJson(arg);
}

template <class Convert>
auto MemberArguments::Number(size_t index, const std::string& expected, Convert convert) const
{
    const Variant value = Scalar(index, expected);
    try {
        return convert(value);
    } catch (const Error& error) {
        // A failure other than overflow reads as a wrong type. Mismatch never returns, so only an
        // overflow reaches the throw below.
        if (error.Number() != err::kOverflow)
            Mismatch(index, expected);
        throw Error(err::kOverflow, m_source,
                    "Overflow: " + m_parameters.at(index) + " must be " + expected + ", not " + Shown(m_args.at(index)));
    }
}

void MemberArguments::RefuseNul(size_t index) const
{
    // A host's texts name files, keys and values, which a NUL would cut short.
    if (HoldsNul(m_args.at(index)))
        throw Error(err::kInvalidProcedureCall, m_source,
                    "Invalid procedure call or argument: " + m_parameters.at(index) + " holds a NUL character");
}

std::string MemberArguments::Text(size_t index) const
{
    // NULs are checked before the type, so a text holding one gives error 5, not error 13.
    RefuseNul(index);
    return Scalar(index, "a text").ToText();
}

int16_t MemberArguments::Integer(size_t index) const
{
    return Number(index, "a 16-bit integer", [](const Variant& value) { return value.ToInt16(); });
}

int32_t MemberArguments::Long(size_t index) const
{
    return Number(index, "a 32-bit integer", [](const Variant& value) { return value.ToInt32(); });
}

bool MemberArguments::Boolean(size_t index) const
{
    const Variant value = Scalar(index, "true or false");
    if (value.Type() == VarType::Boolean)
        return value.AsBool();
    // Booleans are taken as they are, and so are the texts true and false in any ASCII case.
    // Everything else goes through Number, where a nonzero number gives true.
    if (value.Type() == VarType::String) {
        if (EqualsIgnoringAsciiCase(value.AsString(), "true"))
            return true;
        if (EqualsIgnoringAsciiCase(value.AsString(), "false"))
            return false;
    }
    return Number(index, "true or false", [](const Variant& number) { return number.ToDouble() != 0.0; });
}

Variant MemberArguments::Value(size_t index) const
{
    RefuseNul(index);
    // Unlike Scalar, null and arrays pass here. Only a value for which TypedValueFromJson gives
    // nothing is refused.
    std::optional<Variant> value = scenario::TypedValueFromJson(m_args.at(index));
    if (!value)
        Mismatch(index, "a typed value (a number, a text, true, false, null or an array of them)");
    return std::move(*value);
}

} // namespace zel::bridge

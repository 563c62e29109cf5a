// The arguments of a member call as the host sent them, read as the member's
// parameters are typed, the way an automation call coerces them: a number
// given as text is taken, "True" is a Boolean. An argument that cannot be
// taken raises error 13 (type mismatch) naming the parameter, a number out of
// its range error 6 (overflow), a text holding a NUL character error 5; too
// few or too many arguments are bad parameters of the request (-32602).
#pragma once

#include "platform/Variant.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zel::bridge {

class MemberArguments {
public:
    // `source` names the member in errors ("Monitor.ProcessEvent");
    // `parameters` are its parameter names. Raises ProtocolError -32602 when
    // args is not an array of as many values.
    MemberArguments(std::string source, const std::vector<std::string>& parameters, const nlohmann::json& args);

    std::string Text(size_t index) const;
    int16_t Integer(size_t index) const;
    int32_t Long(size_t index) const;
    bool Boolean(size_t index) const;
    // Any typed value, arrays included.
    Variant Value(size_t index) const;
    // The argument as sent, for a parameter that is an object.
    const nlohmann::json& Raw(size_t index) const { return m_args.at(index); }

    // Error 13 for the parameter: it must be `expected`.
    [[noreturn]] void Mismatch(size_t index, const std::string& expected) const;

private:
    // Error 5 when a text of the argument holds a NUL.
    void RefuseNul(size_t index) const;
    // The typed value of a scalar argument; error 13 for null, arrays and objects.
    Variant Scalar(size_t index, const std::string& expected) const;
    template <class Convert>
    auto Number(size_t index, const std::string& expected, Convert convert) const;

    std::string m_source;
    std::vector<std::string> m_parameters;
    nlohmann::json m_args;
};

} // namespace zel::bridge

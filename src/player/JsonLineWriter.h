// The output of a scenario run: one JSON object per line. Each line is
// written whole and flushed at once, so that the host's calls, the message
// boxes and the window traces keep the order in which they happened, and a
// run that stops leaves only whole lines behind.
#pragma once

#include "platform/Variant.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace zel::player {

// Objects keep their keys in the order written ("call" first).
using Json = nlohmann::ordered_json;

class JsonLineWriter {
public:
    explicit JsonLineWriter(std::ostream& out) : m_out(out) {}

    void Write(const Json& object);

private:
    std::ostream& m_out;
};

// A typed value as JSON: empty and null as null, numbers, texts, Booleans,
// arrays element by element; a date as its text, an object as null.
Json ToJson(const Variant& value);

} // namespace zel::player

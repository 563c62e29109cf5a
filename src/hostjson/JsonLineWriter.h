// What the project's own hosts write: one JSON object per line. Each line
// is written whole and flushed at once, so that the host's calls, the
// message boxes and the window traces of a scenario run keep the order in
// which they happened, and a run that stops leaves only whole lines behind.
#pragma once

#include "platform/Variant.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace zel::hostjson {

// Objects keep their keys in the order written ("call" first).
using Json = nlohmann::ordered_json;

class JsonLineWriter {
public:
    explicit JsonLineWriter(std::ostream& out) : m_out(out) {}

    void Write(const Json& object);

private:
    std::ostream& m_out;
};

// The object as one line of text, without the line end. A text that is not
// UTF-8 must not cost the line: bad bytes become U+FFFD.
std::string JsonLine(const Json& object);

// A typed value as JSON: empty and null as null, numbers, texts, Booleans,
// arrays element by element; a date as its text, an object as null.
Json ToJson(const Variant& value);

// Where a JSON host tells each call a component makes on it: the member's
// name and its arguments as named fields, e.g. "MonitorEventPost" with
// {"id":8,"data":[2,"Monitors\\ZELMonitor"]}.
using HostCallWriter = std::function<void(const std::string& member, Json arguments)>;

// The scenario run's form of a call: {"call":MEMBER,...ARGUMENTS} as a line
// of out, which must outlive the writer.
HostCallWriter CallLines(JsonLineWriter& out);

} // namespace zel::hostjson

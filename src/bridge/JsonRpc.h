// JSON-RPC 2.0 as the host bridge speaks it, one JSON object per line:
// reading a host's request line, and writing responses, errors and
// notifications. Requests name their parameters (an object); batches are
// not served. A line is checked against the nesting and value limits while
// it is read, before anything is built from it.
#pragma once

#include "hostjson/JsonLineWriter.h"
#include "platform/Error.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <string_view>

namespace zel::bridge {

using hostjson::Json;

namespace rpc {
constexpr int kParseError = -32700;      // the line is not JSON
constexpr int kInvalidRequest = -32600;  // JSON, but not a request object
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kRaisedError = -32000;  // a numbered error: data holds its number and source

// What one request may hold. Nothing the bridge builds from a line is walked
// deeper than this, and a line of a million tiny values cannot cost the
// bridge more than a few megabytes.
constexpr int kDeepestNesting = 256;
constexpr size_t kMostValues = 100000;
} // namespace rpc

// A failure of the protocol itself (not a component's numbered error); `id`
// is the request's, when it could be read.
class ProtocolError : public std::exception {
public:
    ProtocolError(int code, std::string message, Json id = nullptr)
        : m_code(code), m_message(std::move(message)), m_id(std::move(id))
    {
    }
    int Code() const { return m_code; }
    const std::string& Message() const { return m_message; }
    const Json& Id() const { return m_id; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
    Json m_id;
};

struct Request {
    // A number or a text; null when the host gave null. A number with a
    // fraction or an exponent (or too large for 64 bits) is kept as the host
    // wrote it and goes back as written.
    Json id;
    bool notification = false;  // no id at all: the host wants no answer
    std::string method;
    nlohmann::json params;  // an object; empty when the host gave none
};

// Reads one line. Raises ProtocolError -32700 when it is not JSON and -32600
// when it is not a request (a batch, no "jsonrpc":"2.0", no method name, an
// id that is neither number, text nor null, params that are not an object),
// or holds more than the limits allow or a number out of a double's range;
// the error carries the request's id whenever it could be read.
Request ReadRequest(std::string_view line);

// The message as one line of text, without the line end: an id kept as the
// host wrote it is written back as it came.
std::string MessageLine(const Json& message);

Json ResultResponse(const Json& id, Json result);
Json ErrorResponse(const Json& id, int code, const std::string& message);
// -32000 with the description as the message and {"number":N,"source":S} as data.
Json ErrorResponse(const Json& id, const Error& error);
Json Notification(const std::string& method, Json params);

} // namespace zel::bridge

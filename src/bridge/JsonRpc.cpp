#include "bridge/JsonRpc.h"

#include <algorithm>
#include <cstdint>

namespace zel::bridge {

namespace {

// Marks an id kept as the host wrote it (binary values never come from a host's JSON).
constexpr std::uint8_t kWrittenNumber = 0x4e;
// Numbers out of a double's range looked past to find the id; a line with
// more of them is answered without it rather than read again and again.
constexpr int kMostNumbersOutOfRange = 8;

Json Envelope()
{
    return {{"jsonrpc", "2.0"}};
}

Json WrittenNumber(const std::string& text)
{
    return Json::binary(Json::binary_t::container_type(text.begin(), text.end()), kWrittenNumber);
}

// The first pass over a line: counts values and depth without building
// anything, and notes the top-level "id" on the way. It goes on to the end
// after a limit is passed, so that the id is found wherever it stands, and
// stops at the first syntax error.
class LineSurvey {
public:
    using Number = nlohmann::json;

    bool null() { return Scalar(nullptr); }
    bool boolean(bool) { return Scalar(Json()); }
    bool number_integer(Number::number_integer_t value) { return Scalar(Json(value)); }
    bool number_unsigned(Number::number_unsigned_t value) { return Scalar(Json(value)); }
    bool number_float(Number::number_float_t, const Number::string_t& text) { return Scalar(WrittenNumber(text)); }
    bool string(Number::string_t& text) { return Scalar(Json(std::move(text))); }
    bool binary(Number::binary_t&) { return Scalar(Json()); }
    bool start_object(std::size_t) { return Open(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Number::string_t& name)
    {
        m_nextIsId = m_depth == 1 && name == "id";
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        m_failed = true;
        // 406: a number a double cannot hold, which JSON itself allows.
        m_outOfRange = error.id == 406;
        m_errorEnd = position;
        m_errorToken = token;
        return false;
    }

    bool Failed() const { return m_failed; }
    bool OutOfRange() const { return m_outOfRange; }
    size_t ErrorEnd() const { return m_errorEnd; }
    const std::string& ErrorToken() const { return m_errorToken; }
    bool TooDeep() const { return m_deepest > rpc::kDeepestNesting; }
    bool TooMany() const { return m_values > rpc::kMostValues; }
    // The id, when the line has one that is a number, a text or null.
    const Json& Id() const { return m_id; }

private:
    bool Scalar(Json value)
    {
        ++m_values;
        if (TakeId())
            m_id = std::move(value);
        return true;
    }
    bool Open()
    {
        ++m_values;
        if (TakeId())
            m_id = nullptr;  // an object or array is no id
        m_deepest = std::max(m_deepest, ++m_depth);
        return true;
    }
    bool Close()
    {
        --m_depth;
        return true;
    }
    bool TakeId()
    {
        const bool isId = m_nextIsId;
        m_nextIsId = false;
        return isId;
    }

    int m_depth = 0;
    int m_deepest = 0;
    size_t m_values = 0;
    bool m_nextIsId = false;
    Json m_id;
    bool m_failed = false;
    bool m_outOfRange = false;
    size_t m_errorEnd = 0;
    std::string m_errorToken;
};

// Surveys the line; a number out of range is noted and read as null, so
// that the rest of the line (and its id) is still looked at.
LineSurvey Survey(std::string_view line, std::string& outOfRange)
{
    std::string patched;
    for (int found = 0;; ++found) {
        LineSurvey survey;
        nlohmann::json::sax_parse(line, &survey);
        if (!survey.OutOfRange() || found == kMostNumbersOutOfRange)
            return survey;
        const std::string& token = survey.ErrorToken();
        const size_t end = survey.ErrorEnd();
        if (end < token.size() || end > line.size() || line.substr(end - token.size(), token.size()) != token)
            return survey;
        if (outOfRange.empty())
            outOfRange = token;
        patched = std::string(line.substr(0, end - token.size())) + "null" + std::string(line.substr(end));
        line = patched;
    }
}

} // namespace

Request ReadRequest(std::string_view line)
{
    std::string outOfRange;
    const LineSurvey survey = Survey(line, outOfRange);
    // Past the numbers out of range looked beyond, the line is taken as JSON
    // and answered with the id found so far.
    if (survey.Failed() && survey.OutOfRange() && outOfRange.empty())
        outOfRange = survey.ErrorToken();
    if (survey.Failed() && !survey.OutOfRange())
        throw ProtocolError(rpc::kParseError, "Parse error: the line is not JSON");
    const Json& surveyedId = survey.Id();
    if (survey.TooDeep())
        throw ProtocolError(rpc::kInvalidRequest,
                            "Invalid Request: nested deeper than " + std::to_string(rpc::kDeepestNesting) + " levels",
                            surveyedId);
    if (survey.TooMany())
        throw ProtocolError(rpc::kInvalidRequest,
                            "Invalid Request: more than " + std::to_string(rpc::kMostValues) + " values",
                            surveyedId);
    if (!outOfRange.empty())
        throw ProtocolError(rpc::kInvalidRequest, "Invalid Request: the number " + outOfRange + " is out of range",
                            surveyedId);

    const nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
    if (message.is_discarded())
        throw ProtocolError(rpc::kParseError, "Parse error: the line is not JSON");
    if (message.is_array())
        throw ProtocolError(rpc::kInvalidRequest, "Invalid Request: batches are not served; send one request a line");
    if (!message.is_object())
        throw ProtocolError(rpc::kInvalidRequest, "Invalid Request: not a JSON object");

    Request request;
    const auto id = message.find("id");
    request.notification = id == message.end();
    if (!request.notification) {
        if (!id->is_number() && !id->is_string() && !id->is_null())
            throw ProtocolError(rpc::kInvalidRequest, "Invalid Request: \"id\" must be a number, a string or null");
        request.id = surveyedId;
    }
    const auto fail = [&request](const std::string& problem) {
        throw ProtocolError(rpc::kInvalidRequest, "Invalid Request: " + problem, request.id);
    };
    const auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0")
        fail("\"jsonrpc\" must be \"2.0\"");
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string())
        fail("\"method\" must be a string");
    request.method = method->get<std::string>();
    const auto params = message.find("params");
    if (params == message.end())
        request.params = nlohmann::json::object();
    else if (params->is_object())
        request.params = *params;
    else
        fail("\"params\" must be an object of named parameters");
    return request;
}

std::string MessageLine(const Json& message)
{
    const auto id = message.find("id");
    if (id == message.end() || !id->is_binary() || id->get_binary().subtype() != kWrittenNumber)
        return hostjson::JsonLine(message);
    // "id" follows "jsonrpc" in every response: written as null, then replaced by the host's text.
    Json placeholder = message;
    placeholder["id"] = nullptr;
    std::string line = hostjson::JsonLine(placeholder);
    const std::string_view written = "\"id\":null";
    const size_t at = line.find(written);
    if (at == std::string::npos)
        return line;
    const auto& text = id->get_binary();
    line.replace(at + written.size() - 4, 4, std::string(text.begin(), text.end()));
    return line;
}

Json ResultResponse(const Json& id, Json result)
{
    Json response = Envelope();
    response["id"] = id;
    response["result"] = std::move(result);
    return response;
}

Json ErrorResponse(const Json& id, int code, const std::string& message)
{
    Json response = Envelope();
    response["id"] = id;
    response["error"] = {{"code", code}, {"message", message}};
    return response;
}

Json ErrorResponse(const Json& id, const Error& error)
{
    Json response = ErrorResponse(id, rpc::kRaisedError, error.Description());
    response["error"]["data"] = {{"number", error.Number()}, {"source", error.Source()}};
    return response;
}

Json Notification(const std::string& method, Json params)
{
    Json notification = Envelope();
    notification["method"] = method;
    notification["params"] = std::move(params);
    return notification;
}

} // namespace zel::bridge

#include "bridge/JsonRpc.h"

namespace zel::bridge {

namespace {

Json Envelope()
{
    return {{"jsonrpc", "2.0"}};
}

} // namespace

Request ReadRequest(std::string_view line)
{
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
        request.id = Json(*id);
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

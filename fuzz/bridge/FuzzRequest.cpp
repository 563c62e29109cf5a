// libFuzzer target: one request line through the bridge's request handling,
// against a fake component whose members take every kind of parameter. The
// line gets at most one answer, every message the bridge writes is a JSON
// object, and nothing else escapes.
#include "bridge/HostBridge.h"
#include "bridge/JsonRpc.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zel::bridge::Json;
using zel::bridge::MemberArguments;

class FakeObject : public zel::bridge::ComponentObject {
public:
    FakeObject() : ComponentObject("Fake")
    {
        AddMember("Text", {"sText"}, [](const MemberArguments& a) { return Json(a.Text(0)); });
        AddMember("Numbers", {"iShort", "lLong", "b"}, [](const MemberArguments& a) {
            return Json::array({a.Integer(0), a.Long(1), a.Boolean(2)});
        });
        AddMember("Value", {"vData"}, [](const MemberArguments& a) { return zel::hostjson::ToJson(a.Value(0)); });
        AddMember("Raw", {"objCtx"}, [](const MemberArguments& a) { return Json(a.Raw(0)); });
    }
};

std::shared_ptr<zel::bridge::ComponentObject> CreateFake(std::string_view progId, zel::hostjson::HostCallWriter)
{
    if (progId != "Fake")
        throw zel::Error(zel::err::kCannotCreateObject, "fuzz", "Cannot create object " + std::string(progId));
    return std::make_shared<FakeObject>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    zel::bridge::HostBridge bridge([&lines](const Json& message) { lines.push_back(zel::bridge::MessageLine(message)); },
                                   CreateFake);
    // Object 1 exists, so that calls reach the fake's members.
    bridge.Handle(R"({"jsonrpc":"2.0","id":0,"method":"create","params":{"progId":"Fake"}})");
    lines.clear();
    bridge.Handle(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lines.size() > 1)
        std::abort();
    for (const std::string& line : lines) {
        if (!Json::parse(line, nullptr, false).is_object())
            std::abort();
    }
    return 0;
}

// What a scenario run prints for the host: every call a component makes on
// the host context, every message box with its answer, and typed values as
// JSON, each as one exact line.
#include "hostjson/JsonHostContext.h"
#include "hostjson/JsonMessageBox.h"
#include "support/RecordingMessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace zel::hostjson;
using zel::Variant;

// Each case gets its own stream, writer and context, so the stream holds only what that one call
// printed. Comparing the whole text with the line plus a newline checks key order, escaping and
// the single line end.
TEST(JsonHostContext, PrintsEachCallAsOneLine)
{
    struct Case {
        const char* name;
        std::function<void(zel::HostContext&)> call;
        const char* line;
    };
    // In these raw strings a doubled backslash is JSON escaping, so the key decodes to the single
    // backslash of the C++ literal. An empty Variant prints as null, and an empty text prints as
    // "" rather than being left out.
    const Case cases[] = {
        {"register", [](zel::HostContext& c) { c.MonitorRegisterEvents("Monitors\\ZELMonitor", {11, 2}); },
         R"j({"call":"MonitorRegisterEvents","key":"Monitors\\ZELMonitor","events":[11,2]})j"},
        {"display state",
         [](zel::HostContext& c) { c.MonitorEventPost(8, {int16_t{2}, "Monitors\\ZELMonitor"}); },
         R"j({"call":"MonitorEventPost","id":8,"data":[2,"Monitors\\ZELMonitor"]})j"},
        {"error with an empty element",
         [](zel::HostContext& c) { c.MonitorEventPost(9, {int32_t{5001}, "RegEntry", "Key \"x\" missing", Variant()}); },
         R"j({"call":"MonitorEventPost","id":9,"data":[5001,"RegEntry","Key \"x\" missing",null]})j"},
        {"run outcome", [](zel::HostContext& c) { c.MonitorEventPost(2, {int16_t{11}}); },
         R"j({"call":"MonitorEventPost","id":2,"data":[11]})j"},
        {"message", [](zel::HostContext& c) { c.MonitorMessagePost("Monitors\\Status", 1, ""); },
         R"j({"call":"MonitorMessagePost","key":"Monitors\\Status","message":1,"text":""})j"},
        {"command", [](zel::HostContext& c) { c.CommandPostPriority("%&C"); },
         R"j({"call":"CommandPostPriority","command":"%&C"})j"},
        {"abort", [](zel::HostContext& c) { c.AgentAbort(); }, R"j({"call":"AgentAbort"})j"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream text;
        JsonLineWriter out(text);
        JsonHostContext context(out);
        c.call(context);
        EXPECT_EQ(text.str(), std::string(c.line) + "\n");
    }
}

// A context built from the writer alone answers CMM1, Users\Operator and 1033. The three-field
// form sets machine key, user key and language, in that order.
TEST(JsonHostContext, AnswersWithTheRunsSettings)
{
    std::ostringstream text;
    JsonLineWriter out(text);
    JsonHostContext defaults(out);
    EXPECT_EQ(defaults.MachineKey(), "CMM1");
    EXPECT_EQ(defaults.UserKey(), "Users\\Operator");
    EXPECT_EQ(defaults.Language(), 1033);
    JsonHostContext german(out, {"CMM1", "Users\\Anna", 1031});
    EXPECT_EQ(german.UserKey(), "Users\\Anna");
    EXPECT_EQ(german.Language(), 1031);
    EXPECT_EQ(text.str(), "") << "reading the settings is no call on the host";

    // A host that gave no user key has a context without that member.
    JsonHostContext partial(out, {"CMM1", std::nullopt, 1033});
    // ErrorOf runs the call and returns the zel::Error it raised. A missing user key is an error
    // with number 438 and the member as its source, not an empty string.
    const zel::Error error = zeltest::ErrorOf([&] { partial.UserKey(); });
    EXPECT_EQ(error.Number(), 438);
    EXPECT_EQ(error.Source(), "HostContext.UserKey");
}

TEST(JsonOutput, TypedValuesAsJson)
{
    struct Case {
        Variant value;
        const char* json;
    };
    // 0.1f prints as 0.1, the shortest text that reads back as the same float; widening it to
    // double would give 0.10000000149011612. The byte 0xFF is not valid UTF-8, so it becomes
    // U+FFFD (EF BF BD) and the output stays valid.
    const Case cases[] = {
        {Variant(), "null"},
        {Variant::Null(), "null"},
        {int16_t{-3}, "-3"},
        {int32_t{70000}, "70000"},
        {0.1f, "0.1"},  // the float as written, not widened digit by digit
        {2.5, "2.5"},
        {Variant::Byte(200), "200"},
        {true, "true"},
        {"Größe \"A\"", R"j("Größe \"A\"")j"},
        {std::string("bad \xff byte"), "\"bad \xef\xbf\xbd byte\""},  // never a broken line
        {std::vector<Variant>{int16_t{1}, std::vector<Variant>{"a"}, Variant()}, R"j([1,["a"],null])j"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::ostringstream text;
        // A temporary writer is enough, because Write finishes the line, newline included, within
        // this statement.
        JsonLineWriter(text).Write(ToJson(c.value));
        EXPECT_EQ(text.str(), std::string(c.json) + "\n");
    }
}

// While a JsonMessageBox lives, zel::ShowMessageBox goes to it. Each box prints only its title and
// text, and answers OK, Yes or Cancel for Ok, YesNo and RetryCancel.
TEST(JsonMessageBox, PrintsEveryBoxAndAnswersAsAnOperatorWhoAccepts)
{
    // Created first, this is the service in place before the run. It must record nothing while
    // boxes lives, and it gets the box shown after boxes is destroyed.
    zeltest::RecordingMessageBox before;
    std::ostringstream text;
    JsonLineWriter out(text);
    {
        JsonMessageBox boxes(out);
        EXPECT_EQ(zel::ShowMessageBox("Key not found", "Error at RegEntry", zel::MessageBoxIcon::Exclamation),
                  zel::kAnswerOk);
        EXPECT_EQ(zel::ShowMessageBox("Save?", "Q", zel::MessageBoxIcon::Question, zel::MessageBoxButtons::YesNo),
                  zel::kAnswerYes);
        EXPECT_EQ(zel::ShowMessageBox("Again?", "R", zel::MessageBoxIcon::None, zel::MessageBoxButtons::RetryCancel),
                  zel::kAnswerCancel);
    }
    EXPECT_EQ(text.str(), R"j({"messagebox":{"title":"Error at RegEntry","text":"Key not found"}})j"
                          "\n"
                          R"j({"messagebox":{"title":"Q","text":"Save?"}})j"
                          "\n"
                          R"j({"messagebox":{"title":"R","text":"Again?"}})j"
                          "\n");
    EXPECT_TRUE(before.Requests().empty());
    zel::ShowMessageBox("after the run", "x");
    EXPECT_EQ(before.Requests().size(), 1u) << "the service before the run is back";
}

} // namespace

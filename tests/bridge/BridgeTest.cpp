// zelmon host end to end on standard input and output: the flange run
// driven by a host out of process, the errors a host's mistakes get (the
// bridge going on after each), the members and notifications of the status
// monitor, and the end of the input terminating what the host left.
#include "BridgeFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>

namespace {

using namespace zeltest;

// Event arguments for code 2: code 0 also carries a null and the settings file, e.g.
// ProgramEvent(0, "a.ini") is [2,[0,null,"a.ini"]]; any other code goes alone, e.g.
// ProgramEvent(1) is [2,[1]], and settings is then ignored.
json ProgramEvent(int code, const std::string& settings = "")
{
    return code == 0 ? json::array({2, json::array({0, nullptr, settings})}) : json::array({2, json::array({code})});
}

// The scenario's lines as the host sends them: start, report (the cells,
// then event 11) and end.
void PlayScenario(BridgeClient& client, int monitor, const std::string& scenario)
{
    // One JSON object per line, its "event" choosing the step; other kinds are skipped, and a
    // scenario file that cannot be opened yields no lines and so no calls.
    std::ifstream lines(ExamplesDir() / "scenarios" / scenario);
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        const std::string kind = event.at("event");
        if (kind == "start") {
            client.Call(monitor, "ProcessEvent", ProgramEvent(0, event.at("settings")));
        } else if (kind == "report") {
            // value("result", json(0)) gives 0 when the response has no result, so an error
            // response fails the check instead of matching null.
            EXPECT_EQ(client.Request("report", event).value("result", json(0)), nullptr) << line;
            client.Call(monitor, "ProcessEvent", {11, {"RP"}});
        } else if (kind == "end") {
            client.Call(monitor, "ProcessEvent", ProgramEvent(1));
        }
    }
}

TEST_F(BridgeTest, AHostOutOfProcessPlaysTheFlangeRunAndHearsEachStep)
{
    StartBridge();
    const int monitor = client->Create("ZELMonitor.Monitor");
    EXPECT_EQ(monitor, 1);
    // Initialize must return true and post exactly one registration, with events 11 and 2 and the
    // object's id.
    EXPECT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
    EXPECT_EQ(client->TakeNotifications(),
              std::vector<json>{Notification("MonitorRegisterEvents",
                                             {{"key", kMonitorKey}, {"events", {11, 2}}, {"object", monitor}})});

    PlayScenario(*client, monitor, "FL200-run.jsonl");
    // Across the whole scenario exactly these two posts arrive, in this order; TakeNotifications
    // also clears them for the checks below.
    EXPECT_EQ(client->TakeNotifications(),
              (std::vector<json>{
                  Notification("MonitorEventPost", {{"id", 8}, {"data", {2, kMonitorKey}}, {"object", monitor}}),
                  Notification("MonitorEventPost", {{"id", 2}, {"data", {11}}, {"object", monitor}}),
              }));
    // Context must return exactly the object handed to Initialize, compared with a fresh Context()
    // value.
    EXPECT_EQ(client->Call(monitor, "Context"), Context()) << "the context the host handed in";

    // Released without Terminate: the bridge terminates the monitor first.
    EXPECT_EQ(client->Request("release", {{"object", monitor}}).value("result", json(0)), nullptr);
    // The release returns null and posts one event with data 3 and the monitor's key, the same
    // post the end of the input gives in the termination test.
    EXPECT_EQ(client->TakeNotifications(),
              std::vector<json>{Notification("MonitorEventPost",
                                             {{"id", 8}, {"data", {3, kMonitorKey}}, {"object", monitor}})});
    bridge->CloseInput();
    // The released monitor left nothing to terminate, so closing the input must bring no further
    // lines.
    EXPECT_TRUE(bridge->RemainingLines().empty());
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();

    // The history log in the folder SetUp registered must name the monitor FL-200.
    const std::string log = ReadBytes(dir / "history" / "History.log");
    EXPECT_NE(log.find("FL-200"), std::string::npos) << log;
    EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELMonitor", "Position"), "0|6165|3900|2835")
        << "the window stored its place as it unloaded";
}

TEST_F(BridgeTest, AHostsMistakesAreAnsweredWithErrorsAndTheBridgeGoesOn)
{
    StartBridge();
    ASSERT_EQ(client->Create("ZELMonitor.Monitor"), 1);
    using Case = ErrorCase;
    // Builds a call line with id 7; object defaults to 1, the one created above, and 9 is used for
    // an object that does not exist.
    const auto call = [](const json& args, const char* member = "ProcessEvent", int object = 1) {
        return json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "call"},
                    {"params", {{"object", object}, {"member", member}, {"args", args}}}}
            .dump();
    };
    // Where the id cannot be read, as in a line that is not JSON, a batch, a non-object or an
    // object used as id, the answer must carry a null id.
    const Case cases[] = {
        {"not JSON", "{\"jsonrpc\":\"2.0\",", nullptr, -32700, 0, "not JSON"},
        {"a batch", R"([{"jsonrpc":"2.0","id":1,"method":"create"}])", nullptr, -32600, 0, "batch"},
        {"not an object", "42", nullptr, -32600, 0, "object"},
        {"another version", R"({"jsonrpc":"1.0","id":3,"method":"create"})", 3, -32600, 0, "\"2.0\""},
        {"no method", R"({"jsonrpc":"2.0","id":"a"})", "a", -32600, 0, "method"},
        {"an object as id", R"({"jsonrpc":"2.0","id":{},"method":"create"})", nullptr, -32600, 0, "id"},
        {"params as a list", R"({"jsonrpc":"2.0","id":4,"method":"create","params":[1]})", 4, -32600, 0, "params"},
        {"unknown method", R"({"jsonrpc":"2.0","id":5,"method":"destroy","params":{}})", 5, -32601, 0, "destroy"},
        {"no ProgID", R"({"jsonrpc":"2.0","id":6,"method":"create","params":{}})", 6, -32602, 0, "progId"},
        {"a ProgID the host may not create",
         R"({"jsonrpc":"2.0","id":6,"method":"create","params":{"progId":"Vexlo.Vexlo"}})", 6, -32000, 429,
         "Vexlo.Vexlo"},
        {"no object id", R"({"jsonrpc":"2.0","id":7,"method":"call","params":{"member":"Terminate"}})", 7, -32602, 0,
         "object"},
        {"unknown object", call(json::array(), "Terminate", 9), 7, -32000, 424, "9"},
        {"unknown member", call(json::array(), "Frobnicate"), 7, -32000, 438, "Frobnicate"},
        {"wrong argument type", call({"two", {1}}), 7, -32000, 13, "iEvent"},
        {"an object as event data", call({2, {{"code", 0}}}), 7, -32000, 13, "vData"},
        {"a number out of range", call({1, 2, 3, 40000}, "FormClosing"), 7, -32000, 6, "nHeight"},
        {"too few arguments", call({2}), 7, -32602, 0, "2 arguments, not 1"},
        {"args not a list", call("x"), 7, -32602, 0, "args"},
        {"a report without its format",
         R"({"jsonrpc":"2.0","id":8,"method":"report","params":{"feature":"BORE"}})", 8, -32602, 0, "format"},
        {"a report with a bad row",
         R"({"jsonrpc":"2.0","id":8,"method":"report","params":{"format":"A:D","cells":{"18":[1]}}})", 8, -32602, 0,
         "cells.18"},
    };
    // All cases run on one bridge, so each refusal must leave it able to serve the next line.
    for (const Case& c : cases) {
        ExpectErrorResponse(*client, c);
    }
    // A request without an id wants no answer, and a blank line is no request.
    EXPECT_TRUE(client->SendLine("   \n" + json{{"jsonrpc", "2.0"}, {"method", "create"},
                                              {"params", {{"progId", "ZELMonitor.Monitor"}}}}.dump() +
                                 "\n" + json{{"jsonrpc", "2.0"}, {"id", 10}, {"method", "create"},
                                             {"params", {{"progId", "zelmonitor.monitor"}}}}.dump())
                    .at("result") == (json{{"object", 3}}))
        << "object 2 was created by the request without an id; ProgIDs ignore letter case";
    EXPECT_EQ(client->Call(1, "initialize", {kMonitorKey, Context()}), true) << "members ignore letter case";
    // Exit code 0 after the end of the input shows that none of the refused lines left the bridge
    // in a failing state.
    bridge->CloseInput();
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
}

TEST_F(BridgeTest, TheStatusMonitorsCommandsReachTheHost)
{
    StartBridge();
    const int status = client->Create("ZELMonitor.StatusMonitor");
    ASSERT_EQ(client->Call(status, "Initialize", {kStatusKey, Context()}), true);
    // ClearErrors, AbortPart and ShowShell take no arguments; Call uses its default empty list.
    client->Call(status, "ClearErrors");
    client->Call(status, "AbortPart");
    client->Call(status, "ShowShell");
    const std::vector<json> notifications = client->TakeNotifications();
    // Only the last three notifications are compared, since Initialize may post others first; the
    // assertion keeps end() - 3 inside the vector.
    ASSERT_GE(notifications.size(), 3u);
    const std::vector<json> last(notifications.end() - 3, notifications.end());
    EXPECT_EQ(last, (std::vector<json>{
                        Notification("CommandPostPriority", {{"command", "%&C"}, {"object", status}}),
                        Notification("AgentAbort", {{"object", status}}),
                        Notification("MonitorEventPost", {{"id", 8}, {"data", {4, kStatusKey}}, {"object", status}}),
                    }));
    // Sent through Request rather than Call, because Call would fail the test on the expected
    // error.
    const json signal = client->Request("call", {{"object", status}, {"member", "SignalError"}, {"args", {1, "", ""}}});
    EXPECT_EQ(signal["error"]["data"]["number"], 438) << "only the monitor has SignalError";
    bridge->CloseInput();
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
}

TEST_F(BridgeTest, AContextAnswerTheHostLeftOutFailsInitializeAsAMissingMember)
{
    StartBridge();
    const int monitor = client->Create("ZELMonitor.Monitor");
    // A context without commonDataProcess makes Initialize return false and post id 9 with number
    // 438 and the member it missed, instead of an error response.
    EXPECT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, {{"machineKey", "CMM1"}}}), false);
    EXPECT_EQ(client->TakeNotifications(),
              std::vector<json>{Notification("MonitorEventPost", {{"id", 9},
                                                                  {"data",
                                                                   {438, "HostContext.CommonDataProcess",
                                                                    "Object doesn't support this property or method",
                                                                    nullptr}},
                                                                  {"object", monitor}})});
    // A context field of the wrong type is different: the call itself fails with number 13, and
    // the message names objCtx.language.
    const json mistyped = client->Request(
        "call", {{"object", monitor}, {"member", "Initialize"}, {"args", {kMonitorKey, {{"language", "German"}}}}});
    EXPECT_EQ(mistyped["error"]["data"]["number"], 13) << mistyped;
    EXPECT_NE(mistyped["error"]["message"].get<std::string>().find("objCtx.language"), std::string::npos);
    bridge->CloseInput();
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
}

TEST_F(BridgeTest, TheEndOfTheInputOrAStopTerminatesEveryComponentTheHostLeft)
{
    struct Case {
        const char* name;
        // How the bridge is made to stop; both ways must terminate what the host left in the same
        // order and store the same settings.
        std::function<void(ChildProcess&)> end;
    };
    const Case cases[] = {
        {"end of the input", [](ChildProcess& process) { process.CloseInput(); }},
        {"SIGTERM", [](ChildProcess& process) { process.Signal(SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBridge();
        const int monitor = client->Create("ZELMonitor.Monitor");
        const int status = client->Create("ZELMonitor.StatusMonitor");
        ASSERT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
        ASSERT_EQ(client->Call(status, "Initialize", {kStatusKey, Context()}), true);
        // The monitor gets ProcessMessage 1 and FormClosing with 100, 200, 9000, 6000, yet
        // Position below must read 0|6165|3900|2835, the place the window itself stored.
        client->Call(monitor, "ProcessMessage", {1, nullptr});
        client->Call(monitor, "FormClosing", {100, 200, 9000, 6000});
        // Discards the notifications of the setup, so only those raised by the stop are compared.
        client->TakeNotifications();

        c.end(*bridge);
        std::vector<json> notifications;
        // Every line written after the stop must parse as JSON; a response among them would make
        // the list differ from the two posts.
        for (const std::string& line : bridge->RemainingLines())
            notifications.push_back(json::parse(line));
        EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
        // Newest first; each hides its window as Terminate does.
        EXPECT_EQ(notifications,
                  (std::vector<json>{
                      Notification("MonitorEventPost", {{"id", 8}, {"data", {3, kStatusKey}}, {"object", status}}),
                      Notification("MonitorEventPost", {{"id", 8}, {"data", {3, kMonitorKey}}, {"object", monitor}}),
                  }));
        EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELStatusMonitor", "Position"), "0|6165");
        EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELStatusMonitor", "Visible"), "1");
        EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELMonitor", "Position"), "0|6165|3900|2835")
            << "the window stored its own place as it unloaded";
        EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELMonitor", "Visible"), "1")
            << "Terminate leaves Visible stored";
        // Clears Position, so the next case cannot pass its check on the value this case stored.
        Zelmon({"reg", "set", "Users\\Operator\\Layout\\ZELMonitor", "Position", ""});
    }
}

TEST_F(BridgeTest, AModalWindowDoesNotHoldUpTheHostAndClosesAtTheEnd)
{
    StartBridge();
    const int setup = client->Create("ZELMonitor.EditPIF");
    const json editPIF = {{"jsonrpc", "2.0"}, {"id", "setup"}, {"method", "call"},
                          {"params", {{"object", setup}, {"member", "EditPIF"},
                                      {"args", {Path(""), Path("PART.INI"), 1033}}}}};
    // Sent raw without reading an answer, because the EditPIF call is not answered until its
    // window closes.
    ASSERT_TRUE(bridge->Channel().Send(editPIF.dump()));
    // Answered inside the setup window's loop, before the call that opened it.
    EXPECT_EQ(client->Create("ZELMonitor.Monitor"), 2);
    // No response for another id came while waiting for the create, so the setup call is still
    // unanswered here.
    EXPECT_TRUE(client->TakeOtherResponses().empty());

    bridge->CloseInput();
    // Closing the input closes the setup window; its call's answer must then be the only line
    // left.
    const std::vector<std::string> lines = bridge->RemainingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0]), (json{{"jsonrpc", "2.0"}, {"id", "setup"}, {"result", false}}))
        << "the window closed as by its close box: nothing written";
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
}

TEST_F(BridgeTest, WithoutAScreenEveryMessageBoxIsALineOnStandardErrorAndTheCallGoesOn)
{
    // A part settings file naming a slide show that does not exist on drive C:.
    WriteBytes(dir / "part.ini", "[SlideShow]\r\nFile=C:\\Programs\\FL200\\NOSUCH.SLD\r\n");
    StartBridge();
    const int monitor = client->Create("ZELMonitor.Monitor");
    EXPECT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
    // The start cannot read the slide show: its boxes are answered, and so is the call.
    EXPECT_EQ(client->Call(monitor, "ProcessEvent", {2, {0, "", Path("part.ini")}}), nullptr);
    bridge->CloseInput();
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
    // Only the start of the box's line is compared; the rest, which describes drive C:, is left
    // out.
    const std::string box = "Error at FileSystem.ReadFile: File not found: C:\\Programs\\FL200\\NOSUCH.SLD (drive C: is ";
    EXPECT_NE(bridge->Errors().find(box), std::string::npos) << bridge->Errors();
}

} // namespace

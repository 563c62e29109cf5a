// zelmon host against a host that sends anything: lines nested too deep or
// holding too many values, numbers out of range, NUL characters in names,
// and files that are devices or FIFOs. Each line gets its answer (with the
// request's id where it could be read), the next line is served, and the
// bridge ends cleanly; and a stop signal ends it whatever it waits on.
#include "BridgeFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

using namespace zeltest;
using namespace std::chrono_literals;

// Long enough for a loaded machine; a bridge that ignores the stop takes forever.
constexpr auto kStopPatience = 20s;

// depth opening brackets, then as many closing ones, e.g. Nested(3) is "[[[]]]"; 100,000 passes
// the limit of 256 the first case expects, while 200 stays inside it.
std::string Nested(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// One array holding count empty arrays, e.g. ManyValues(3) is "[[],[],[]]": the nesting stays at
// two while the number of values grows to a million.
std::string ManyValues(int count)
{
    std::string values = "[";
    for (int i = 0; i < count; ++i)
        values += i == 0 ? "[]" : ",[]";
    return values + "]";
}

std::string Call(const json& id, const std::string& member, const json& args)
{
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "call"},
                {"params", {{"object", 1}, {"member", member}, {"args", args}}}}
        .dump();
}

TEST_F(BridgeTest, HostileLinesAreAnsweredAndTheNextLineIsServed)
{
    StartBridge();
    // Object 1 exists before the cases run, so the calls refused below fail on their own lines
    // rather than on a missing object.
    ASSERT_EQ(client->Create("ZELMonitor.Monitor"), 1);
    // A one-character string holding NUL, built with an explicit length because a plain "\0"
    // literal would give an empty std::string.
    const std::string nul("\0", 1);
    using Case = ErrorCase;
    // Some lines put the id after the part that is refused, so the answer must still carry it; a
    // number of 0 leaves that field unchecked.
    const Case cases[] = {
        {"nested 100,000 arrays deep",
         R"({"jsonrpc":"2.0","id":21,"method":"call","params":{"x":)" + Nested(100000) + "}}", 21, -32600, 0,
         "nested deeper than 256"},
        {"the id after the nesting",
         R"({"jsonrpc":"2.0","method":"call","params":{"x":)" + Nested(100000) + R"(},"id":"late"})", "late",
         -32600, 0, "nested"},
        {"nested within the limit", R"({"jsonrpc":"2.0","id":22,"method":"create","params":{"x":)" + Nested(200) + "}}",
         22, -32602, 0, "progId"},
        {"a million tiny values", R"({"jsonrpc":"2.0","id":23,"method":"call","params":{"args":)" +
                                      ManyValues(1000000) + "}}",
         23, -32600, 0, "more than 100000 values"},
        {"a number out of range", R"({"jsonrpc":"2.0","id":24,"method":"call","params":{"args":[1e400]}})", 24,
         -32600, 0, "1e400"},
        {"a number out of range before the id",
         R"({"jsonrpc":"2.0","method":"call","params":{"args":[-1e400,2e999]},"id":25})", 25, -32600, 0, "-1e400"},
        {"more numbers out of range than are looked past",
         R"({"jsonrpc":"2.0","id":29,"method":"call","params":{"args":[1e400,1e400,1e400,1e400,1e400,1e400,)"
         "1e400,1e400,1e400,1e400]}}",
         29, -32600, 0, "1e400"},
        {"a NUL in the settings file's name",
         Call(26, "ProcessEvent", {2, {0, nullptr, "C:\\Programs\\FL200\\FL200.INI" + nul + ".bak"}}), 26, -32000, 5,
         "vData"},
        {"a NUL in the monitor's key", Call(27, "Initialize", {"Monitors\\ZEL" + nul + "X", Context()}), 27, -32000,
         5, "sMonitorInfVal"},
        {"a NUL in the user key",
         Call(28, "Initialize", {kMonitorKey, {{"machineKey", "CMM1"}, {"userKey", "Users\\Op" + nul + "x"}}}), 28,
         -32000, 5, "objCtx.userKey"},
    };
    for (const Case& c : cases) {
        // After each refusal the bridge must read and serve the next line: releasing the unknown
        // object 99 must get number 424.
        ExpectErrorResponse(*client, c);
        SCOPED_TRACE(c.name);
        // The next line is served as ever.
        EXPECT_EQ(client->Request("release", {{"object", 99}})["error"]["data"]["number"], 424);
    }

    // An id comes back as the host wrote it, however large.
    for (const std::string id : {"18446744073709551615", "-9223372036854775808", "123456789012345678901234567890",
                                 "1.50", "9007199254740993"}) {
        SCOPED_TRACE(id);
        // Sent and read raw, since parsing would change how some ids are written, e.g. 1.50 would
        // come back as 1.5, and 9007199254740993 is one past 2^53, the last integer a double holds
        // exactly.
        ASSERT_TRUE(bridge->Channel().Send(R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"none"})"));
        const std::optional<std::string> line = bridge->Channel().ReadLine();
        ASSERT_TRUE(line);
        // rfind at position 0 only tests whether the line starts with the prefix; the comma after
        // the id keeps a longer number from matching.
        EXPECT_EQ(line->rfind(R"({"jsonrpc":"2.0","id":)" + id + ",", 0), 0u) << *line;
    }

    // Object 2 shows that only the create before the cases made an object: none of the refused
    // lines created one.
    EXPECT_EQ(client->Create("ZELMonitor.Monitor"), 2);
    EXPECT_TRUE(client->TakeNotifications().empty()) << "no refused call reached the monitor";
    bridge->CloseInput();
    // Reads the output to its end before Wait; the lines themselves are not checked here.
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
    // A key cut at the NUL would have been written as Monitors\ZEL, so its Name must read back
    // empty.
    EXPECT_EQ(Setting("Monitors\\ZEL", "Name"), "") << "no key was cut at the NUL";
}

TEST_F(BridgeTest, ADeviceOrAFifoNamedAsAFileIsAMissingFileAndHoldsNothingUp)
{
    const std::string fifo = Path("show.fifo");
    // Nothing ever writes to this FIFO, so opening it for reading would wait forever; the case
    // checks that the bridge does not.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int settingsFiles = 0;
    // Writes a part settings file whose slide show is `show`, named part1.ini, part2.ini and so
    // on, so each case has its own; both files are written while the case array is built.
    const auto settingsNaming = [&](const std::string& show) {
        const std::string file = Path("part" + std::to_string(++settingsFiles) + ".ini");
        WriteBytes(file, "[SlideShow]\r\nFile=" + show + "\r\n");
        return file;
    };
    struct Case {
        const char* name;
        std::string settings;  // the part program's settings file
        std::string named;     // what the error box names; a missing settings file gets none
    };
    const Case cases[] = {
        {"settings that are /dev/zero", "/dev/zero", ""},
        {"settings that are a FIFO", fifo, ""},
        {"a slide show that is /dev/urandom", settingsNaming("/dev/urandom"), "/dev/urandom"},
        {"a slide show that is a FIFO", settingsNaming(fifo), fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBridge();
        const int monitor = client->Create("ZELMonitor.Monitor");
        ASSERT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
        // The same pair of events PlayScenario sends for a start and an end: {0, null, settings},
        // then {1}.
        client->Call(monitor, "ProcessEvent", {2, {0, nullptr, c.settings}});
        client->Call(monitor, "ProcessEvent", {2, {1}});
        // Exit code 0 after the end of the input shows that neither the device nor the FIFO held
        // the bridge up.
        bridge->CloseInput();
        bridge->RemainingLines();
        EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
        const std::string errors = bridge->Errors();
        // A settings file that is not a regular file counts as missing and raises no box; a slide
        // show named in a readable settings file raises a box naming it as not a regular file.
        if (c.named.empty()) {
            EXPECT_EQ(errors.find("messagebox"), std::string::npos) << errors;
        } else {
            EXPECT_NE(errors.find(c.named + " is not a regular file"), std::string::npos) << errors;
        }
    }
}

TEST_F(BridgeTest, AShowWithoutSlidesStartsWithNothingShownAndNoBox)
{
    // A SlideShow block with a name and no slides, which the start must accept without a box.
    WriteBytes(Path("empty.sld"), "BLOCK SlideShow\r\n    NAME=Empty\r\nEND\r\n");
    WriteBytes(Path("empty.ini"), "[SlideShow]\r\nFile=" + Path("empty.sld") + "\r\n");
    StartBridge();
    const int monitor = client->Create("ZELMonitor.Monitor");
    ASSERT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
    client->Call(monitor, "ProcessEvent", {2, {0, nullptr, Path("empty.ini")}});
    client->Call(monitor, "ProcessEvent", {2, {1}});
    bridge->CloseInput();
    bridge->RemainingLines();
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
    // No messagebox line on standard error means the empty show raised no box.
    EXPECT_EQ(bridge->Errors().find("messagebox"), std::string::npos) << bridge->Errors();
}

TEST_F(BridgeTest, AStopEndsTheBridgeWhileItWritesToAHostThatDoesNotRead)
{
    StartBridge();
    const int monitor = client->Create("ZELMonitor.Monitor");
    ASSERT_EQ(client->Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
    client->Call(monitor, "ProcessMessage", {1, nullptr});
    // Each answer repeats the method's name: two of them fill the pipe the
    // host never reads, the third line waits unread.
    const std::string name(40000, 'x');
    // Three 40,000-character method names; Send only writes into the bridge's input and does not
    // wait for answers, so the test keeps going while the bridge's output fills.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bridge->Channel().Send(R"({"jsonrpc":"2.0","id":1,"method":")" + name + R"("})"));
    // Gives the bridge time to read the lines and block writing its answers before the stop
    // arrives.
    std::this_thread::sleep_for(500ms);
    bridge->Signal(SIGTERM);
    // The stop must end the bridge with code 0 within kStopPatience even while it is blocked
    // writing to the unread pipe.
    EXPECT_EQ(bridge->WaitFor(kStopPatience), std::optional<int>(0)) << bridge->Errors();
    EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELMonitor", "Visible"), "1")
        << "the monitor was terminated as the end of the input does";
}

} // namespace

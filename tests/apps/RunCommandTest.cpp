// zelmon run end to end: the flange scenarios played into a real monitor
// offscreen, checked through what the host sees (the calls on the context),
// the history the run files, the trace of the window and its snapshots.
#include "ZelmonProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using zeltest::ProgramRun;

// SetUp stores the monitor's Name under this key; FailuresBeforeTheFirstLine passes a different
// key with --key to make initialisation fail.
const std::string kKey = "Monitors\\ZELMonitor";
// These lines are compared whole, so field order and spacing in the program's JSON matter; the
// shown and hidden events differ only in their first data item.
const std::string kShownEvent = R"({"call":"MonitorEventPost","id":8,"data":[2,"Monitors\\ZELMonitor"]})";
const std::string kHiddenEvent = R"({"call":"MonitorEventPost","id":8,"data":[3,"Monitors\\ZELMonitor"]})";
// The run outcome the flange run posts; the abort and broken-line tests check that it is absent.
const std::string kErrorOutcome = R"({"call":"MonitorEventPost","id":2,"data":[11]})";

// Scenarios are read in place from the examples folder, not copied into the test folder.
std::string Scenario(const std::string& name)
{
    return (zeltest::ExamplesDir() / "scenarios" / name).string();
}

// Tests inspect standard output as JSON lines and the files the run leaves in the history folder.
class RunCommandTest : public zeltest::ZelmonTest {
protected:
    // What the README asks for first: drive C:, the history folder, the monitor's key.
    void SetUp() override
    {
        MapExampleDrive();
        fs::create_directories(history);
        // The history folder reaches the program through the station setting, not the command
        // line, so filing a run depends on this value.
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "HistoryDirectory", history.string()}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", kKey, "Name", "FL-200"}), 0);
    }

    // The arguments are taken by value, so inserting "run" at the front leaves the caller's vector
    // untouched.
    ProgramRun Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "run");
        return Zelmon(arguments);
    }

    // Every line of standard output is one JSON object.
    static std::vector<json> Objects(const ProgramRun& run)
    {
        std::vector<json> objects;
        for (const std::string& line : run.Lines()) {
            // With exceptions off, a malformed line parses to a discarded value instead of
            // throwing; the check below then fails with the line printed, and the loop goes on.
            objects.push_back(json::parse(line, nullptr, false));
            EXPECT_TRUE(objects.back().is_object()) << line;
        }
        return objects;
    }

    // The monitor window as traced after scenario line `line`.
    static json Window(const std::vector<json>& objects, int line)
    {
        // The first traced object for the given scenario line wins, and only its first window is
        // returned; at(0) throws when that window list is empty.
        for (const json& object : objects) {
            if (object.contains("trace") && object["trace"]["line"] == line)
                return object["trace"]["windows"].at(0);
        }
        // ADD_FAILURE records the failure without stopping the test, and an empty object is
        // returned in place of a window.
        ADD_FAILURE() << "no trace of line " << line;
        return json::object();
    }

    std::string HistoryLog() const { return zeltest::ReadBytes(history / "History.log"); }

    const fs::path history = dir / "history";
};

TEST_F(RunCommandTest, FlangeRunTellsTheHostEachStepAndFilesTheOutOfToleranceRun)
{
    const ProgramRun run = Run({Scenario("FL200-run.jsonl")});
    ASSERT_EXIT_CODE(run, 0);
    const std::vector<std::string> lines = run.Lines();
    // At least five lines are required before lines[0] to lines[3] and back() are read; the exact
    // count is checked last so the per-line messages show first.
    ASSERT_GE(lines.size(), 5u);
    // Registration comes first, then the initialisation result, the shown event and the outcome;
    // the order of these lines is part of what the host sees.
    EXPECT_EQ(lines[0], R"({"call":"MonitorRegisterEvents","key":"Monitors\\ZELMonitor","events":[11,2]})");
    EXPECT_EQ(lines[1], R"({"initialize":true})");
    EXPECT_EQ(lines[2], kShownEvent) << "the start shows the hidden window";
    EXPECT_EQ(lines[3], kErrorOutcome) << "HOLE 4, GROOVE WIDTH and RUNOUT are out of tolerance";
    EXPECT_EQ(lines.back(), kHiddenEvent) << "Terminate hides the window";
    EXPECT_EQ(lines.size(), 5u) << run.out;

    const std::string log = HistoryLog();
    // The log records TOLERANCE=3 for this run, against TOLERANCE=0 for the aborted run below.
    EXPECT_NE(log.find("TOLERANCE=3"), std::string::npos) << log;
    const size_t file = log.find("FILE=");
    ASSERT_NE(file, std::string::npos) << log;
    // The path runs from just after the five characters of "FILE=" to the first CR or LF: with
    // FILE= at 40 and the break at 70 it takes 25 characters from 45; with no break after it, npos
    // makes the length huge and substr takes the rest of the log.
    const std::string snapshot = log.substr(file + 5, log.find_first_of("\r\n", file) - file - 5);
    // The logged path must name a file the run actually wrote.
    EXPECT_TRUE(fs::exists(snapshot)) << snapshot;
}

TEST_F(RunCommandTest, TraceFollowsTheOperatorThroughTheSlides)
{
    const ProgramRun run = Run({Scenario("FL200-navigate.jsonl"), "--trace"});
    ASSERT_EXIT_CODE(run, 0);
    const std::vector<json> objects = Objects(run);

    // One row per traced scenario line: the slide shown, whether Previous, Next and Jump are
    // enabled, and the status text.
    struct Expected {
        int line;
        int slide;
        bool previous, next, jump;
        const char* status;
    };
    const Expected states[] = {
        {1, 1, false, true, false, "Running"},   // start: first slide
        {7, 1, false, true, false, "Running"},   // HOLE 4 out, but on the slide shown
        {8, 2, true, true, true, "Running"},     // cmdNext: the first slide is out of tolerance
        {17, 4, true, false, true, "Running"},   // Right: the last slide, no Next
        {23, 1, false, true, true, "Running"},   // PageUp, Left: back to the first
        {24, 2, true, true, true, "Running"},    // cmdJump: the next slide out of tolerance
        {25, 3, true, true, true, "Running"},    // J
        {26, 4, true, false, true, "Running"},   // J
        {27, 4, true, false, true, "Out of tolerance"},  // end
    };
    // Rows are looked up by scenario line, so lines without a row in the table are not checked.
    for (const auto& s : states) {
        SCOPED_TRACE("line " + std::to_string(s.line));
        const json window = Window(objects, s.line);
        EXPECT_EQ(window["name"], "frmMonitor");
        EXPECT_EQ(window["visible"], true);
        EXPECT_EQ(window["slide"]["position"], s.slide);
        EXPECT_EQ(window["slide"]["count"], 4);
        const json& controls = window["controls"];
        EXPECT_EQ(controls["cmdPrevious"]["enabled"], s.previous);
        EXPECT_EQ(controls["cmdNext"]["enabled"], s.next);
        EXPECT_EQ(controls["cmdJump"]["enabled"], s.jump);
        EXPECT_EQ(controls["lblStatus"]["text"], s.status);
    }
    const json first = Window(objects, 1);
    EXPECT_EQ(first["slide"]["name"], "Front face");
    // Control arrays are traced with their index in the name, as "picIconView(1)".
    EXPECT_TRUE(first["controls"].contains("picIconView(1)")) << "icons appear as array elements";
    // No line was reported as ignored, so every line of the navigation scenario was played.
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](const json& o) { return o.contains("ignored"); }), 0);
}

TEST_F(RunCommandTest, AbortFilesStatusZeroAndSnapshotsShowTheWindowAfterEachLine)
{
    const fs::path snapshots = dir / "snapshots";
    // --snapshots writes one PNG of the monitor window per played scenario line into the given
    // folder.
    const ProgramRun run = Run({Scenario("FL200-abort.jsonl"), "--snapshots", snapshots.string()});
    ASSERT_EXIT_CODE(run, 0);
    // Run outcomes are posted with "id":2, so its absence shows the abort posted none.
    EXPECT_FALSE(run.Prints(R"("id":2,)")) << "an abort posts no run outcome";
    EXPECT_NE(HistoryLog().find("TOLERANCE=0"), std::string::npos);

    for (int line = 1; line <= 12; ++line) {
        SCOPED_TRACE(line);
        char name[32];
        std::snprintf(name, sizeof name, "%04d-frmMonitor.png", line);
        const std::string png = zeltest::ReadBytes(snapshots / name);
        // The first eight bytes of every PNG file are the same fixed signature.
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
    EXPECT_FALSE(fs::exists(snapshots / "0013-frmMonitor.png"));
}

TEST_F(RunCommandTest, AMalformedLineStopsTheRunAfterTerminate)
{
    const std::string scenario = Path("broken.jsonl");
    zeltest::WriteBytes(scenario, std::string(R"({"event":"start","settings":"C:\\Programs\\FL200\\FL200.INI"})") + "\n" +
                                      R"({"event":"click","control":"cmd Next"})" + "\n" + R"({"event":"end"})" + "\n");
    const ProgramRun run = Run({scenario, "--trace"});
    // A malformed line is a failure of the work, exit code 1, not a usage error.
    EXPECT_EXIT_CODE(run, 1);
    EXPECT_TRUE(run.Complains("Error 5003 at Scenario: line 2: field \"control\"")) << run.err;
    const std::vector<std::string> lines = run.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kHiddenEvent) << "Terminate ran";
    EXPECT_FALSE(run.Prints(kErrorOutcome)) << "the end after the bad line is not played";
    // Standard output still ends with a complete line although the run stopped early.
    EXPECT_EQ(run.out.back(), '\n');
    // Objects fails the test for any output line that is not one whole JSON object; its result is
    // not needed.
    Objects(run);  // whole lines only
}

TEST_F(RunCommandTest, TheHostsLanguageAndUserKeyReachTheMonitor)
{
    // Language 1031 turns the status text into "Läuft"; the user key decides where the window's
    // layout is stored.
    const ProgramRun run = Run({Scenario("FL200-run.jsonl"), "--trace", "--language", "1031", "--user-key", "Users\\Anna"});
    ASSERT_EXIT_CODE(run, 0);
    EXPECT_EQ(Window(Objects(run), 1)["controls"]["lblStatus"]["text"], "Läuft");
    // The layout is stored under the given user key followed by Layout\ZELMonitor.
    const ProgramRun visible = Zelmon({"reg", "get", "Users\\Anna\\Layout\\ZELMonitor", "Visible"});
    EXPECT_EXIT_CODE(visible, 0);
    EXPECT_TRUE(visible.Prints("1")) << "the start stored the shown window in the operator's layout";
}

TEST_F(RunCommandTest, FailuresBeforeTheFirstLine)
{
    // A key with no settings makes initialisation fail before any scenario line is played.
    const ProgramRun missingKey = Run({Scenario("FL200-run.jsonl"), "--key", "Monitors\\Nowhere"});
    EXPECT_EXIT_CODE(missingKey, 1);
    EXPECT_TRUE(missingKey.Prints(R"({"initialize":false})"));
    // Only the start of the posted data is matched, up to 5001 and its comma.
    EXPECT_TRUE(missingKey.Prints(R"({"call":"MonitorEventPost","id":9,"data":[5001,)")) << missingKey.out;
    EXPECT_FALSE(missingKey.Prints(kShownEvent)) << "no line played";
    EXPECT_TRUE(missingKey.Complains("could not be initialised"));

    // A missing scenario file fails with Error 53 and writes nothing to standard output.
    const ProgramRun missingFile = Run({Path("nothing.jsonl")});
    EXPECT_EXIT_CODE(missingFile, 1);
    EXPECT_TRUE(missingFile.Complains("Error 53")) << missingFile.err;
    EXPECT_EQ(missingFile.out, "");

    // A negative pace is refused as a usage error, exit code 2.
    EXPECT_EXIT_CODE(Run({Scenario("FL200-run.jsonl"), "--pace", "-1"}), 2);
}

} // namespace

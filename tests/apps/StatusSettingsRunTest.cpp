// zelmon run with the status monitor and the settings dialogs end to end: the
// example scenario drives the status window through a run with its clock
// moved on by ticks, and both dialogs through Cancel and OK; checked through
// the host's calls, the traced windows, the settings and the part program's
// settings file.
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

// The status monitor's key, given with --status; SetUp sets its Name to "@30091", and the traced
// caption is checked in the first test.
const std::string kStatusKey = "Monitors\\ZELStatus";
// Written into the part program's settings file in SetUp; the status window shows it after a
// leading space, and it has to survive the setup dialog rewriting that file.
const std::string kPartName = "FL-200 Weld-neck flange DN100 PN16";

class StatusSettingsRunTest : public zeltest::ZelmonTest {
protected:
    // The settings the example's README asks for.
    void SetUp() override
    {
        // Drive D: is mapped to the station folder, so the "D:\FL200.INI" named in the editPIF
        // lines is station/FL200.INI on disk.
        MapExampleDrive();
        fs::create_directories(station);
        fs::create_directories(dir / "history");
        const std::vector<std::vector<std::string>> settings = {
            {"reg", "set", "Platform\\Drives", "D", station.string()},
            {"reg", "set", "ZelStation", "HistoryDirectory", (dir / "history").string()},
            {"reg", "set", "ZelStation", "DefaultSlideDirectory", "C:\\Programs"},
            {"reg", "set", "Monitors\\ZELMonitor", "Name", "FL-200"},
            {"reg", "set", kStatusKey, "Name", "@30091"},
            {"ini", "set", (station / "FL200.INI").string(), "Part", "Name", kPartName},
        };
        // Any failing setting stops SetUp, so no test runs on a half-made station.
        for (const auto& arguments : settings)
            ASSERT_EXIT_CODE(Zelmon(arguments), 0);
    }

    // Unlike RunCommandTest, lines are not checked to be objects; a malformed line stays in the
    // list as a discarded value.
    static std::vector<json> Objects(const ProgramRun& run)
    {
        std::vector<json> objects;
        for (const std::string& line : run.Lines())
            objects.push_back(json::parse(line, nullptr, false));
        return objects;
    }

    // The window as traced after scenario line `line`; null when it is not there.
    static json Traced(const std::vector<json>& objects, int line, const std::string& window)
    {
        // Every traced object for the line is searched, since one line can trace several windows;
        // the first window with the given name is returned.
        for (const json& object : objects) {
            if (!object.contains("trace") || object["trace"]["line"] != line)
                continue;
            for (const json& traced : object["trace"]["windows"]) {
                if (traced["name"] == window)
                    return traced;
            }
        }
        // Callers either assert is_object on the result first or pass it to Text, whose at()
        // throws on null, and the thrown exception fails the test.
        return nullptr;
    }

    static std::string Text(const json& window, const std::string& control)
    {
        // at() throws on a missing member instead of inserting null, and get throws on a
        // non-string, so a missing or changed control fails the test.
        return window.at("controls").at(control).at("text").get<std::string>();
    }

    static std::vector<json> Lines(const std::vector<json>& objects, const std::string& field)
    {
        // Objects that have the field are returned in output order, so the indexes used below
        // follow the order in which the dialogs and calls happened.
        std::vector<json> found;
        for (const json& object : objects) {
            if (object.contains(field))
                found.push_back(object);
        }
        return found;
    }

    const fs::path station = dir / "station";
};

TEST_F(StatusSettingsRunTest, TheExampleDrivesTheStatusWindowAndBothDialogs)
{
    // --status names the status monitor; without it, station lines are ignored, as the next test
    // shows.
    const ProgramRun run = Zelmon({"run", (zeltest::ExamplesDir() / "scenarios" / "FL200-status-settings.jsonl").string(),
                                   "--status", kStatusKey, "--trace"});
    ASSERT_EXIT_CODE(run, 0);
    const std::vector<json> objects = Objects(run);
    EXPECT_TRUE(run.Prints(R"({"initialize":true,"status":"Monitors\\ZELStatus"})"));
    EXPECT_TRUE(run.Prints(R"({"call":"MonitorRegisterEvents","key":"Monitors\\ZELStatus","events":[2]})"));

    // The run: the name, the clock moved on by the ticks, the finished texts.
    const json started = Traced(objects, 1, "frmStatusMonitor");
    ASSERT_TRUE(started.is_object()) << run.out;
    EXPECT_EQ(started["caption"], "Part Program Status");
    EXPECT_TRUE(started["visible"].get<bool>());
    EXPECT_EQ(Text(started, "lblName"), " " + kPartName);
    EXPECT_EQ(Text(started, "lblElapsed"), " 00:00:00");
    EXPECT_EQ(Text(started, "lblCMM"), " Running");
    EXPECT_TRUE(started["controls"]["cmdAbort"]["enabled"].get<bool>());
    EXPECT_EQ(Text(Traced(objects, 2, "frmStatusMonitor"), "lblElapsed"), " 0:01:05");
    EXPECT_EQ(Text(Traced(objects, 5, "frmStatusMonitor"), "lblElapsed"), " 1:01:05");
    // The posted command text is matched byte for byte.
    EXPECT_TRUE(run.Prints(R"({"call":"CommandPostPriority","command":"%&C"})"));
    const json ended = Traced(objects, 8, "frmStatusMonitor");
    EXPECT_EQ(Text(ended, "lblCMM"), " Finished");
    EXPECT_EQ(Text(ended, "lblPromptElapsed"), "Run time:");
    EXPECT_EQ(Text(ended, "lblElapsed"), " 1:01:05");
    // Once the run is finished, Abort is disabled and the elapsed time stays at its last value.
    EXPECT_FALSE(ended["controls"]["cmdAbort"]["enabled"].get<bool>());
    // The close box hides it and tells the host.
    EXPECT_FALSE(Traced(objects, 9, "frmStatusMonitor")["visible"].get<bool>());
    EXPECT_TRUE(run.Prints(R"({"call":"MonitorEventPost","id":8,"data":[3,"Monitors\\ZELStatus"]})"));

    // The properties window: a Cancel that stores nothing, then an OK.
    const json cancelled = Traced(objects, 13, "frmProperties");
    ASSERT_TRUE(cancelled.is_object());
    EXPECT_TRUE(cancelled["controls"]["chkMode"]["checked"].get<bool>());
    EXPECT_EQ(cancelled["controls"]["picColor(2)"]["color"], 8421504);
    const std::vector<json> dialogs = Lines(objects, "dialog");
    // Three dialogs over the whole run: two carry an initial value and the third a folder, the
    // setup window's default slide directory.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0]["dialog"]["initial"], 65535);
    EXPECT_EQ(dialogs[1]["dialog"]["initial"], 255);
    EXPECT_EQ(dialogs[2]["dialog"]["folder"], "C:\\Programs");
    const std::vector<json> updates = Lines(objects, "call");
    // Exactly one update is posted over the run, from the OK; the Cancel posted none.
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(),
                            [](const json& call) { return call["call"] == "MonitorPropertiesUpdated"; }),
              1);
    EXPECT_TRUE(run.Prints(R"({"call":"MonitorPropertiesUpdated","key":"Monitors\\ZELMonitor"})"));
    const ProgramRun stored = Zelmon({"reg", "values", "Monitors\\ZELMonitor"});
    // The whole list of stored values is compared, so any extra value stored by either dialog
    // would fail here.
    EXPECT_EQ(stored.out,
              "EmptyColor=16776960\nErrorColor=16711935\nFullScreen=false\nName=FL-200\nOKColor=65280\n"
              "WarningColor=65535\n");

    // The setup window, traced once it shows: off at first, OK with the
    // chosen show, then a Cancel that keeps it.
    const json setup = Traced(objects, 19, "frmAddOn");
    ASSERT_TRUE(setup.is_object()) << run.out;
    // The setup window opens with the option unchecked, and Browse disabled until it is checked.
    EXPECT_FALSE(setup["controls"]["chkRtsmRun"]["checked"].get<bool>());
    EXPECT_FALSE(setup["controls"]["cmdBrowse"]["enabled"].get<bool>());
    EXPECT_EQ(Text(Traced(objects, 22, "frmAddOn"), "lblFile"), "C:\\Programs\\FL200\\FL200.SLD");
    // The OK returns true and the Cancel false; both name the same settings file.
    EXPECT_TRUE(run.Prints(R"({"editPIF":{"file":"D:\\FL200.INI","result":true}})"));
    EXPECT_TRUE(run.Prints(R"({"editPIF":{"file":"D:\\FL200.INI","result":false}})"));
    // The file keeps its [Part] section and gains [SlideShow] with CRLF line endings; the later
    // Cancel left it as the OK wrote it.
    EXPECT_EQ(zeltest::ReadBytes(station / "FL200.INI"),
              "[Part]\r\nName=" + kPartName + "\r\n[SlideShow]\r\nFile=C:\\Programs\\FL200\\FL200.SLD\r\n");

    // Terminate stored the status window's layout: hidden, at its place.
    const ProgramRun layout = Zelmon({"reg", "values", "Users\\Operator\\Layout\\ZELStatusMonitor"});
    // With no --user-key, the layout is stored under Users\Operator.
    EXPECT_EQ(layout.out, "Position=0|6165\nVisible=0\n");
}

TEST_F(StatusSettingsRunTest, StationLinesWithoutWhatTheyNeedAreIgnoredWithTheReason)
{
    // A tick line and an answer line with no status monitor: the run still exits 0 and reports the
    // tick as ignored, with the reason.
    zeltest::WriteBytes(dir / "tick.jsonl", "{\"event\":\"tick\",\"seconds\":5}\n{\"answer\":\"colour\",\"value\":1}\n");
    const ProgramRun run = Zelmon({"run", Path("tick.jsonl")});
    ASSERT_EXIT_CODE(run, 0);
    EXPECT_TRUE(run.Prints(
        R"j({"ignored":{"line":1,"event":"tick","reason":"no status monitor (zelmon run --status KEY)"}})j"));
}

TEST_F(StatusSettingsRunTest, AStatusMonitorThatCannotInitialiseStopsTheRun)
{
    zeltest::WriteBytes(dir / "end.jsonl", "{\"event\":\"end\"}\n");
    // A status key with no settings fails initialisation before the end line is played.
    const ProgramRun run = Zelmon({"run", Path("end.jsonl"), "--status", "Monitors\\Missing"});
    EXPECT_EXIT_CODE(run, 1);
    EXPECT_TRUE(run.Prints(R"({"initialize":false,"status":"Monitors\\Missing"})"));
    // The failure also shows a message box, which appears in standard output.
    EXPECT_TRUE(run.Prints(R"("messagebox")"));
    EXPECT_TRUE(run.Complains("the status monitor could not be initialised"));
}

TEST_F(StatusSettingsRunTest, TheDialogCommandsWantAScreenAPersonSees)
{
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"properties", "Monitors\\ZELMonitor"},
          std::vector<std::string>{"setup-show", Path("FL200.INI")}}) {
        SCOPED_TRACE(command.front());
        const ProgramRun run = Zelmon(command);  // the suite runs offscreen
        EXPECT_EXIT_CODE(run, 1);
        EXPECT_TRUE(run.Complains("needs a screen"));
        // --help still works offscreen and exits 0.
        EXPECT_EQ(Zelmon({command.front(), "--help"}).exitCode, 0);
    }
}

} // namespace

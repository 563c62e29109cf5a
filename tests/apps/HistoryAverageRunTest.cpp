// The operator's tour after three runs, played by zelmon run: a past run
// opened from the history window, the average, a print on a private CUPS
// queue and the way back to the active run, checked through the trace of
// each line, the snapshots and the printed page.
#include "ZelmonProcess.h"
#include "support/CupsServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Lines of examples/scenarios/FL200-history-average.jsonl.
constexpr int kHistoryLine = 57;
constexpr int kSelectLine = 59;
constexpr int kAverageLine = 61;
constexpr int kPrintLine = 62;
constexpr int kActiveLine = 63;

class HistoryAverageRunTest : public zeltest::ZelmonTest {
protected:
    void SetUp() override
    {
        MapExampleDrive();
        fs::create_directories(history);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "HistoryDirectory", history.string()}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "SampleSize", "3"}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Monitors\\ZELMonitor", "Name", "FL-200"}), 0);
    }

    // The window `name` as traced after scenario line `line`.
    json Window(int line, const std::string& name) const
    {
        for (const json& object : objects) {
            if (!object.contains("trace") || object["trace"]["line"] != line)
                continue;
            for (const json& window : object["trace"]["windows"]) {
                if (window["name"] == name)
                    return window;
            }
        }
        ADD_FAILURE() << "no trace of " << name << " after line " << line;
        return json::object();
    }

    std::string Text(int line, const std::string& control) const
    {
        return Window(line, "frmMonitor")["controls"].value(control, json::object()).value("text", "");
    }

    const fs::path history = dir / "history";
    std::vector<json> objects;
};

TEST_F(HistoryAverageRunTest, PastRunAverageAndPrintAfterThreeRunsThenBackToTheActiveRun)
{
    std::optional<zeltest::CupsServer> cups;
    ZEL_START_CUPS_OR_SKIP(cups);
    const fs::path printed = cups->AddPdfQueue("ZelMonitorPdf");
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "PrinterDevice", "ZelMonitorPdf"}), 0);

    const fs::path shots = dir / "shots";
    const zeltest::ProgramRun run =
        Zelmon({"run", (zeltest::ExamplesDir() / "scenarios" / "FL200-history-average.jsonl").string(), "--trace",
                "--snapshots", shots.string()});
    ASSERT_EXIT_CODE(run, 0);
    int outcomes = 0;
    for (const std::string& line : run.Lines()) {
        objects.push_back(json::parse(line));
        EXPECT_FALSE(objects.back().contains("messagebox")) << line;
        outcomes += line == R"({"call":"MonitorEventPost","id":2,"data":[11]})";
    }
    EXPECT_EQ(outcomes, 3) << "each run ends out of tolerance";

    // One history folder: the record window opens at once, newest first.
    const json records = Window(kHistoryLine, "FormHistory");
    EXPECT_TRUE(records["visible"].get<bool>());
    EXPECT_FALSE(Window(kHistoryLine, "FormHistorys")["visible"].get<bool>());
    const json& items = records["controls"];
    const std::string newest = items["lblDate(0)"]["text"];
    const std::string oldest = items["lblDate(2)"]["text"];
    EXPECT_NE(newest, oldest);
    for (const char* item : {"picItem(0)", "picItem(1)", "picItem(2)"})
        EXPECT_EQ(items[item]["color"], 255) << item << ": the error colour of an out-of-tolerance record";
    EXPECT_TRUE(fs::exists(shots / "0057-FormHistory.png"));

    // The oldest run, picked and selected, with the active run's panel beside it.
    EXPECT_NE(Text(kSelectLine, "lblShowTitle").find("past inspection"), std::string::npos);
    EXPECT_EQ(Text(kSelectLine, "lblTimeStamp"), "Inspected " + oldest);
    EXPECT_EQ(Text(kSelectLine, "lblActiveTitle"), "FL-200 Weld-neck flange DN100 PN16");

    // The average of the three runs spans them.
    EXPECT_NE(Text(kAverageLine, "lblShowTitle").find("Average"), std::string::npos);
    EXPECT_EQ(Text(kAverageLine, "lblTimeStamp"), "From " + oldest + " to " + newest);

    // The page came out of the queue while the average was on the screen.
    ASSERT_TRUE(cups->WaitForFinishedJobs("ZelMonitorPdf", 1, std::chrono::seconds(20))) << cups->Log();
    EXPECT_TRUE(fs::exists(printed));
    EXPECT_EQ(Text(kPrintLine, "lblShowTitle"), Text(kAverageLine, "lblShowTitle"));

    // The active panel leads back to the run the host drove last.
    EXPECT_EQ(Text(kActiveLine, "lblShowTitle"), "'FL-200 Weld-neck flange DN100 PN16' (history 'Main history')");
    EXPECT_EQ(Text(kActiveLine, "lblActiveTitle"), "") << "the active panel blends into the title again";
}

} // namespace

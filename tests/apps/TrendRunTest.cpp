// The trend of an icon after six runs with a rising bore, played by zelmon
// run: the icon pressed opens frmTrend with one chart per value (points,
// bounds, figures, the drift marked), a seventh run adds its point, Escape
// closes the window. Then the history's statistics and its AQDEF export
// agree with a hand computation of the same seven readings.
#include "ZelmonProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The bore's deviations, oldest first: six rising, then one back down.
const std::vector<double> kBore = {0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.002};
// By hand: mean 0.023 / 7; s² = (95e-6 - 0.023² / 7) / 6; bounds 0 and 0.054.
constexpr double kMean = 0.0032857142857142855;
constexpr double kStdev = 0.0017994708216848747;
constexpr double kCp = 5.001470372035902;   // 0.054 / 6s
constexpr double kCpk = 0.6086445426287076;  // (mean - 0) / 3s

class TrendRunTest : public zeltest::ZelmonTest {
protected:
    void SetUp() override
    {
        MapExampleDrive();
        fs::create_directories(history);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "HistoryDirectory", history.string()}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Monitors\\ZELMonitor", "Name", "FL-200"}), 0);
    }

    static std::string Run(double bore)
    {
        json report = {{"event", "report"}, {"format", "ANPMD:D"}, {"feature", "BORE"}, {"seq", 10},
                       {"decimals", 3},     {"cells", {{"3", {110.0 + bore, 110.0, 0.054, 0.0, bore, 0.0}}}}};
        return R"({"event": "start", "settings": "C:\\Programs\\FL200\\FL200.INI"})"
               "\n" +
               report.dump() + "\n" + R"({"event": "end"})" + "\n";
    }

    // Writes the scenario; returns the line numbers of the press, the seventh run's end and the Escape.
    std::vector<int> WriteScenario(const fs::path& file)
    {
        std::string text;
        for (size_t i = 0; i < 6; ++i)
            text += Run(kBore[i]);
        text += R"x({"event": "click", "window": "frmMonitor", "control": "picIconView(1)"})x" "\n";
        text += Run(kBore[6]);
        text += R"x({"event": "key", "key": "Escape"})x" "\n";
        std::ofstream(file) << text;
        return {19, 22, 23};
    }

    json Window(int line, const std::string& name) const
    {
        for (const json& object : objects)
            if (object.contains("trace") && object["trace"]["line"] == line)
                for (const json& window : object["trace"]["windows"])
                    if (window["name"] == name)
                        return window;
        return json();
    }

    const fs::path history = dir / "history";
    std::vector<json> objects;
};

TEST_F(TrendRunTest, PressedIconShowsItsTrendThatFollowsTheRuns)
{
    const fs::path scenario = dir / "trend.jsonl";
    const std::vector<int> lines = WriteScenario(scenario);
    const zeltest::ProgramRun run = Zelmon({"run", scenario.string(), "--trace"});
    ASSERT_EXIT_CODE(run, 0);
    for (const std::string& line : run.Lines())
        objects.push_back(json::parse(line));

    const json pressed = Window(lines[0], "frmTrend");
    ASSERT_TRUE(pressed.is_object()) << "the press opens the trend window";
    EXPECT_TRUE(pressed["visible"]);
    const json& controls = pressed["controls"];
    EXPECT_NE(controls["lblTitle"]["text"].get<std::string>().find("BORE"), std::string::npos);
    EXPECT_NE(controls["lblTitle"]["text"].get<std::string>().find("6"), std::string::npos);
    // The actual value (column 0) has no bounds; the deviation's run from 0 to 0.054.
    const json& actual = controls["picChart(1)"];
    EXPECT_EQ(actual["points"].size(), 6u);
    EXPECT_TRUE(actual["lower"].is_null());
    EXPECT_TRUE(actual["upper"].is_null());
    const json& deviation = controls["picChart(2)"];
    ASSERT_EQ(deviation["points"].size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(deviation["points"][i].get<double>(), kBore[i], 1e-12) << i;
    EXPECT_EQ(deviation["lower"].get<double>(), 0.0);
    EXPECT_NEAR(deviation["upper"].get<double>(), 0.054, 1e-12);
    // Six rising points: the run rule's drift.
    // mean .0035 and s .00187 as the icon shows them; Cp .054 / 6s, Cpk .0035 / 3s.
    EXPECT_EQ(controls["lblStats(2)"]["text"], "n 6  mean .004  s .002  Cp 4.81  Cpk 0.62  Trend");

    const json after = Window(lines[1], "frmTrend");
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["controls"]["picChart(2)"]["points"].size(), 7u) << "the seventh run adds its point";
    EXPECT_NEAR(after["controls"]["picChart(2)"]["points"][6].get<double>(), 0.002, 1e-12);

    const json closed = Window(lines[2], "frmTrend");
    EXPECT_TRUE(closed.is_null() || !closed["visible"].get<bool>()) << "Escape closes it";

    // The history's figures for the bore's deviation.
    const zeltest::ProgramRun stats = Zelmon({"history", "stats", history.string(), "--json"});
    ASSERT_EXIT_CODE(stats, 0);
    bool found = false;
    for (const std::string& line : stats.Lines()) {
        const json value = json::parse(line);
        if (value["icon"] != "BORE" || value["column"] != 4)
            continue;
        found = true;
        EXPECT_EQ(value["n"], 7);
        EXPECT_NEAR(value["mean"].get<double>(), kMean, 1e-15);
        EXPECT_NEAR(value["stdev"].get<double>(), kStdev, 1e-15);
        EXPECT_EQ(value["lower"].get<double>(), 0.0);
        EXPECT_NEAR(value["upper"].get<double>(), 0.054, 1e-15);
        EXPECT_NEAR(value["cp"].get<double>(), kCp, 1e-9);
        EXPECT_NEAR(value["cpk"].get<double>(), kCpk, 1e-9);
        EXPECT_EQ(value["warnings"], 0);
        EXPECT_EQ(value["errors"], 0);
    }
    EXPECT_TRUE(found) << stats.out;

    // The same readings in the AQDEF file, oldest first.
    const fs::path dfq = dir / "fl200.dfq";
    ASSERT_EXIT_CODE(Zelmon({"history", "export", history.string(), "--format", "aqdef", "-o", dfq.string()}), 0);
    std::ifstream in(dfq, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("K0100 ", 0), 0u);
    EXPECT_NE(text.find("K1001 FL-200"), std::string::npos);
    size_t valueLines = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        if (text[start] != 'K')
            ++valueLines;
        start = end + 2;
    }
    EXPECT_EQ(valueLines, 7u);
}

} // namespace

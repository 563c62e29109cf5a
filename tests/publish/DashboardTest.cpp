// The dashboard as a person sees it: Debian's Chromium loads the page from
// the broker's own websockets listener (its http_dir), driven by a small
// Node script with puppeteer-core (pinned in tests/publish/browser), while
// real stations publish: a finished run, a second station, a killed one.
#include "StationFixture.h"
#include "StationProcess.h"

#include "support/CupsServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using zeltest::JsonOn;

class DashboardTest : public zeltest::StationFixture {
protected:
    void SetUp() override
    {
        if (zeltest::FindProgram("chromium").empty() || zeltest::FindProgram("node").empty() ||
            !fs::exists(fs::path(ZEL_BROWSER_DRIVER_DIR) / "node_modules" / "puppeteer-core"))
            GTEST_SKIP() << "needs Debian's chromium and nodejs and the pinned driver: ./dev deps";
        StationFixture::SetUp();
    }

    // The page's tiles once `until` matches (a CSS selector); a screenshot
    // goes to $ZEL_DASHBOARD_SCREENSHOT when set.
    json Probe(const zeltest::MosquittoBroker& broker, const std::string& until)
    {
        std::vector<std::string> command{"node", (fs::path(ZEL_BROWSER_DRIVER_DIR) / "probe.js").string(),
                                         "http://127.0.0.1:" + std::to_string(broker.WebPort()) + "/", "--until",
                                         until};
        if (const char* screenshot = std::getenv("ZEL_DASHBOARD_SCREENSHOT")) {
            command.push_back("--screenshot");
            command.push_back(screenshot);
        }
        const zeltest::ProgramResult result = zeltest::RunProgram(command, 90s);
        const size_t line = result.output.rfind("\n{");
        const json page =
            json::parse(result.output.substr(line == std::string::npos ? 0 : line + 1), nullptr, false);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return page.is_object() ? page : json{{"tiles", json::array()}, {"errors", {result.output}}};
    }

    // A second station with a settings store of its own, named `name`.
    fs::path SecondStation(const std::string& name)
    {
        const fs::path registry = dir / (name + ".db");
        fs::copy_file(dir / "registry.db", registry);
        fs::create_directories(dir / (name + "-history"));
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"reg", "set", "ZelStation", "StationName", name},
              std::vector<std::string>{"reg", "set", "ZelStation", "HistoryDirectory", (dir / (name + "-history")).string()}}) {
            zeltest::StationProcess setting(arguments, registry, dir.Path(), name + "-settings");
            EXPECT_EQ(setting.Wait(20s), 0) << setting.Err();
        }
        return registry;
    }
};

TEST_F(DashboardTest, TilesFollowTheStations)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker, zeltest::MosquittoBroker::Options::Serving(ZEL_DASHBOARD_DIR));
    PublishTo(*broker);
    const fs::path registry2 = SecondStation("cmm2");
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#");

    const std::string stay = R"({"event":"wait","ms":120000})";
    zeltest::StationProcess first({"run", Scenario("first.jsonl", {{-1, stay}})}, Path("registry.db"), dir.Path(), "cmm1");
    zeltest::StationProcess second({"run", Scenario("second.jsonl", {{4, stay}})}, registry2, dir.Path(), "cmm2");
    const auto finished = plant.WaitFor(JsonOn("/state", R"({"station":"cmm1","run":"finished"})"), 20s);
    ASSERT_TRUE(finished) << first.Err();
    const json state = Payload(*finished);
    ASSERT_TRUE(plant.WaitFor(JsonOn("/state", R"({"station":"cmm2","run":"running"})"), 20s)) << second.Err();

    // Sorted by station: the finished run with its slide first, then the running one.
    json page = Probe(*broker, R"(.tile[data-station="cmm1"][data-run="finished"]:has(img[src]))"
                               R"( + .tile[data-station="cmm2"][data-run="running"])");
    ASSERT_EQ(page["tiles"].size(), 2u) << page.dump(2);
    const json& tile = page["tiles"][0];
    EXPECT_EQ(tile["station"], "cmm1") << "sorted by station";
    EXPECT_EQ(tile["monitor"], "Monitors\\ZELMonitor");
    EXPECT_EQ(tile["worst"], std::to_string(state["worst"].get<int>()));
    const std::string text = tile["text"];
    EXPECT_NE(text.find(state["show"].get<std::string>()), std::string::npos) << text;
    EXPECT_NE(text.find(state["statusText"].get<std::string>()), std::string::npos) << text;
    EXPECT_EQ(tile["picture"], "800x470") << "the slide on screen";
    EXPECT_EQ(page["tiles"][1]["station"], "cmm2");
    EXPECT_TRUE(page["errors"].empty()) << page["errors"].dump();

    second.Kill();
    // The other station stays as it was.
    page = Probe(*broker, R"(.tile[data-station="cmm1"][data-run="finished"] + .tile[data-station="cmm2"][data-run="offline"])");
    ASSERT_EQ(page["tiles"].size(), 2u) << page.dump(2);
    EXPECT_NE(page["tiles"][1]["text"].get<std::string>().find("OFFLINE"), std::string::npos);
}

} // namespace

// A station publishing for real: `zelmon run` plays the FL-200 inspection
// with a private Mosquitto broker named in its settings, and the messages
// are checked as a plant's subscriber sees them: the retained state, one run
// message per filed run, the slide picture, the last will of a killed
// station, and a broker that goes away in the middle of a run.
#include "StationFixture.h"
#include "StationProcess.h"

#include <nlohmann/json.hpp>

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using zeltest::JsonOn;
using zeltest::ReceivedMessage;

constexpr const char* kBase = "zelmonitor/cmm1/Monitors/ZELMonitor/";

using StationTest = zeltest::StationFixture;

TEST_F(StationTest, ARunAsASubscriberSeesIt)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker);
    PublishTo(*broker);
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#");

    const zeltest::ProgramRun run = Zelmon({"run", (zeltest::ExamplesDir() / "scenarios" / "FL200-run.jsonl").string()});
    ASSERT_EXIT_CODE(run, 0);
    EXPECT_FALSE(run.Prints("messagebox")) << run.out;

    ASSERT_TRUE(plant.WaitFor(JsonOn("/state", R"({"run":"running","online":true})"), 5s)) << broker->Log();
    const auto finished = plant.WaitFor(JsonOn("/state", R"({"run":"finished"})"), 5s);
    ASSERT_TRUE(finished);
    const json state = Payload(*finished);
    EXPECT_EQ(finished->topic, std::string(kBase) + "state");
    EXPECT_EQ(state["station"], "cmm1");
    EXPECT_EQ(state["monitor"], "Monitors\\ZELMonitor");
    EXPECT_FALSE(state["show"].get<std::string>().empty());
    EXPECT_TRUE(state["started"].is_string());
    EXPECT_GT(state["slide"]["count"].get<int>(), 0);
    const json& counts = state["counts"];
    EXPECT_GT(counts["ok"].get<int>() + counts["warning"].get<int>() + counts["error"].get<int>(), 0);

    // One run message for the one filed run, with every value of the show.
    ASSERT_TRUE(plant.WaitFor(JsonOn("/run", "{}"), 5s));
    std::this_thread::sleep_for(300ms);
    const auto runs = On(plant, "/run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].retained);
    const json record = Payload(runs[0]);
    EXPECT_EQ(record["record"], 1);
    EXPECT_EQ(record["show"], state["show"]);
    EXPECT_EQ(record["tolerance"], state["worst"]);
    EXPECT_EQ(state["history"].size(), 1u);
    ASSERT_FALSE(record["values"].empty());
    bool measured = false;
    for (const json& value : record["values"])
        measured = measured || (value["value"].is_number() && !value["text"].get<std::string>().empty());
    EXPECT_TRUE(measured) << record.dump();

    // What a page opening later gets: the last state, offline once the station ended, and the slide.
    zeltest::MqttSubscriber later(broker->Port(), "zelmonitor/#");
    const auto retained = later.WaitFor(JsonOn("/state", R"({"online":false})"), 5s);
    ASSERT_TRUE(retained);
    EXPECT_TRUE(retained->retained);
    // Its last state, greyed; under heavy load the broker may have put the last will over it.
    if (Payload(*retained).contains("run"))
        EXPECT_EQ(Payload(*retained)["worst"], state["worst"]) << retained->payload;
    const auto slide = later.WaitFor([](const ReceivedMessage& m) { return m.topic.ends_with("/slide.png"); }, 5s);
    ASSERT_TRUE(slide);
    const QImage picture = QImage::fromData(QByteArray::fromStdString(slide->payload), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(800, 470));
}

TEST_F(StationTest, AKilledStationLeavesItsLastWill)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker);
    PublishTo(*broker);
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#");
    zeltest::StationProcess station({"run", Scenario("dies.jsonl", {{3, R"({"event":"wait","ms":60000})"}})},
                                    Path("registry.db"), dir.Path(), "station");
    ASSERT_TRUE(plant.WaitFor(JsonOn("/state", R"({"run":"running"})"), 10s)) << station.Err();
    station.Kill();
    const auto will = plant.WaitFor(JsonOn("/state", R"({"online":false})"), 10s);
    ASSERT_TRUE(will);
    EXPECT_EQ(Payload(*will), json::parse(R"({"station":"cmm1","monitor":"Monitors\\ZELMonitor","online":false})"));
    zeltest::MqttSubscriber later(broker->Port(), "zelmonitor/#");
    const auto retained = later.WaitFor(JsonOn("/state", "{}"), 5s);
    ASSERT_TRUE(retained);
    EXPECT_EQ(Payload(*retained)["online"], false);
}

TEST_F(StationTest, TheBrokerStoppedInTheMiddleOfARun)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker, zeltest::MosquittoBroker::Options::Persistent());
    PublishTo(*broker);
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#", "plant-historian");
    // The run goes on for a while, ends while the broker is away, and the
    // station lives on long enough to reconnect (retries 1, 2, 4 s apart).
    zeltest::StationProcess station(
        {"run", Scenario("offline.jsonl", {{3, R"({"event":"wait","ms":1500})"}, {-1, R"({"event":"wait","ms":9000})"}})},
        Path("registry.db"), dir.Path(), "station");
    ASSERT_TRUE(plant.WaitFor(JsonOn("/state", R"({"run":"running"})"), 10s)) << station.Err();
    broker->Stop();
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(fs::exists(history / "History.log")) << "filed while the broker is away";
    broker->Start();

    const auto run = plant.WaitFor(JsonOn("/run", R"({"record":1})"), 20s);
    ASSERT_TRUE(run) << station.Err() << broker->Log();
    EXPECT_TRUE(plant.WaitFor(JsonOn("/state", R"({"run":"finished","online":true})"), 5s));
    EXPECT_EQ(station.Wait(20s), 0) << station.Err();
    EXPECT_EQ(station.Out().find("messagebox"), std::string::npos) << station.Out();
    EXPECT_NE(station.Err().find("lost the connection"), std::string::npos) << station.Err();
}

TEST_F(StationTest, ACredentialsFileOthersCanReadIsRefusedAndTheRunGoesOn)
{
    const std::string secret = Path("mqtt.secret");
    zeltest::WriteBytes(secret, "cmm1\npassword\n");
    ASSERT_EQ(chmod(secret.c_str(), 0644), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "PublishBroker", "mqtt://127.0.0.1:1"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "PublishCredentials", secret}), 0);
    const zeltest::ProgramRun run = Zelmon({"run", (zeltest::ExamplesDir() / "scenarios" / "FL200-run.jsonl").string()});
    ASSERT_EXIT_CODE(run, 0);
    EXPECT_TRUE(run.Prints("chmod 600")) << run.out;
    EXPECT_TRUE(fs::exists(history / "History.log")) << "the run is filed as without publishing";
}

TEST_F(StationTest, CredentialsFromAFileOnlyItsOwnerCanRead)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker, zeltest::MosquittoBroker::Options::OnlyFor("cmm1", "s3cret pass"));
    PublishTo(*broker);
    const std::string secret = Path("mqtt.secret");
    zeltest::WriteBytes(secret, "cmm1\ns3cret pass\n");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "PublishCredentials", secret}), 0);
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#", "", "cmm1", "s3cret pass");

    const zeltest::ProgramRun run = Zelmon({"run", (zeltest::ExamplesDir() / "scenarios" / "FL200-run.jsonl").string()});
    ASSERT_EXIT_CODE(run, 0);
    EXPECT_TRUE(plant.WaitFor(JsonOn("/run", R"({"record":1})"), 5s)) << broker->Log();
}

} // namespace

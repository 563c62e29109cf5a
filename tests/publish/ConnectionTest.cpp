// The station's connection on a real broker that goes away and comes back:
// what is handed over while it is away waits in a bounded queue and arrives
// in order after the reconnect, and the newest retained state is sent again.
#include "MqttSubscriber.h"

#include "publish/MqttConnection.h"
#include "support/MosquittoBroker.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zeltest::ReceivedMessage;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(ConnectionTest, OfflineMessagesWaitBoundedAndArriveInOrderAfterReconnect)
{
    std::optional<zeltest::MosquittoBroker> broker;
    ZEL_START_MOSQUITTO_OR_SKIP(broker, zeltest::MosquittoBroker::Options::Persistent());
    // Durable: the broker keeps what arrives for it while the test's own connection is down.
    zeltest::MqttSubscriber plant(broker->Port(), "zelmonitor/#", "plant-historian");

    std::mutex logMutex;
    std::vector<std::string> log;
    zel::MqttOptions options;
    options.broker = {"127.0.0.1", broker->Port(), false};
    options.clientId = "connection-test";
    options.queueLimit = 3;
    options.firstRetry = 100ms;
    options.lastRetry = 400ms;
    options.log = [&](const std::string& line) {
        const std::lock_guard lock(logMutex);
        log.push_back(line);
    };
    zel::MqttConnection connection(options);
    ASSERT_TRUE(WaitUntil([&] { return connection.Connected(); }, 5s));
    connection.PublishRetained("zelmonitor/s/state", "running");
    ASSERT_TRUE(plant.WaitFor([](const ReceivedMessage& m) { return m.payload == "running"; }, 5s));

    broker->Stop();
    ASSERT_TRUE(WaitUntil([&] { return !connection.Connected(); }, 5s));
    for (int run = 1; run <= 5; ++run)
        connection.PublishQueued("zelmonitor/s/run", "run " + std::to_string(run));
    connection.PublishRetained("zelmonitor/s/state", "finished");
    EXPECT_EQ(connection.QueuedCount(), 3u);
    EXPECT_EQ(connection.DroppedCount(), 2u);

    broker->Start();
    ASSERT_TRUE(plant.WaitFor([](const ReceivedMessage& m) { return m.payload == "run 5"; }, 10s))
        << broker->Log();
    ASSERT_TRUE(plant.WaitFor([](const ReceivedMessage& m) { return m.payload == "finished"; }, 5s));
    std::vector<std::string> runs;
    for (const ReceivedMessage& message : plant.Messages())
        if (message.topic == "zelmonitor/s/run")
            runs.push_back(message.payload);
    EXPECT_EQ(runs, (std::vector<std::string>{"run 3", "run 4", "run 5"})) << "the oldest dropped, the rest in order";
    EXPECT_EQ(connection.QueuedCount(), 0u);

    const std::lock_guard lock(logMutex);
    bool toldDropped = false;
    for (const std::string& line : log)
        toldDropped = toldDropped || line.starts_with("2 run messages were dropped");
    EXPECT_TRUE(toldDropped) << "the log counts what was dropped";
}

} // namespace

// What a plant's subscriber sees: a libmosquitto client on the test's broker
// that subscribes (again after every reconnect) and keeps every message it
// receives, with waits for the one a test expects.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;

namespace zeltest {

struct ReceivedMessage {
    std::string topic;
    std::string payload;
    bool retained = false;
};

class MqttSubscriber {
public:
    // Subscribes to `filter` with QoS 1. A durable subscriber (a fixed id,
    // no clean session) gets what the broker kept for it while it was away.
    // Throws std::runtime_error when it cannot connect within a few seconds.
    MqttSubscriber(int port, const std::string& filter, const std::string& durableId = "",
                   const std::string& user = "", const std::string& password = "");
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // The first message (received so far or within `timeout`) that matches; none on timeout.
    std::optional<ReceivedMessage> WaitFor(const std::function<bool(const ReceivedMessage&)>& match,
                                           std::chrono::milliseconds timeout);
    std::vector<ReceivedMessage> Messages() const;

private:
    mosquitto* m_client = nullptr;
    std::string m_filter;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ReceivedMessage> m_messages;
    bool m_subscribed = false;
};

// A message on a topic ending in `suffix` whose JSON payload has every
// member of `members` with that value.
std::function<bool(const ReceivedMessage&)> JsonOn(const std::string& suffix, const std::string& membersJson);

} // namespace zeltest

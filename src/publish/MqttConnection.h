// A station's connection to its MQTT broker: libmosquitto with its network
// loop on a thread of its own, so that nothing the monitor does waits for
// the network. It connects and reconnects by itself (1 s, doubling to 30 s);
// retained messages are kept newest-only per topic and sent again on every
// connect; messages that must arrive wait, in order, in a bounded queue
// while the broker is away. Every call is safe from any thread.
#pragma once

#include "publish/PublishSettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zel {

struct MqttOptions {
    BrokerAddress broker;
    std::string clientId;
    std::string username;  // empty: none
    std::string password;
    std::string caFile;  // for TLS; empty: the system's authorities
    // The broker publishes it (retained, QoS 1) when the connection dies.
    std::string willTopic;
    std::string willPayload;
    int keepAliveSeconds = 10;
    size_t queueLimit = 1000;
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds lastRetry{30000};
    // Where connection trouble is told; called on the network thread.
    // Default: standard error.
    std::function<void(const std::string&)> log;
};

class MqttConnection {
public:
    // Starts the network thread, which connects by itself. Throws
    // zel::Error 53 when the TLS authority file cannot be used, 51 when the
    // client library refuses the options.
    explicit MqttConnection(MqttOptions options);
    // Close with a short wait.
    ~MqttConnection();
    MqttConnection(const MqttConnection&) = delete;
    MqttConnection& operator=(const MqttConnection&) = delete;

    // QoS 1, retained. Sent now when connected; else the newest payload of
    // the topic is sent on the next connect. An empty payload clears the
    // broker's retained message.
    void PublishRetained(const std::string& topic, std::string payload);
    // QoS 1, not retained. Sent now when connected; else queued (the oldest
    // dropped and counted beyond the limit) and sent in order on reconnect.
    void PublishQueued(const std::string& topic, std::string payload);

    bool Connected() const;
    size_t QueuedCount() const;
    uint64_t DroppedCount() const;

    // Sends what is handed over already, disconnects cleanly (no last will)
    // and waits at most `wait` for the network thread, which otherwise ends
    // on its own once the network lets it. Messages still queued are lost.
    void Close(std::chrono::milliseconds wait);

private:
    struct Shared;
    static void Run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace zel

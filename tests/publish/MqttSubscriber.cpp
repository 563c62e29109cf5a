/*
 * Collects every MQTT message on one topic filter so tests can wait for them. The constructor
 * registers three libmosquitto callbacks that run on the library's network thread, started by
 * mosquitto_loop_start, and share m_messages, m_subscribed and m_changed with the test's thread
 * under m_mutex. A connect subscribes, the acknowledgement sets m_subscribed, which the
 * constructor waits for, and each incoming message is appended and wakes any waiter. WaitFor and
 * Messages read the stored list under the same mutex, and JsonOn builds predicates for WaitFor.
 */
#include "MqttSubscriber.h"

#include <mosquitto.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zeltest {

MqttSubscriber::MqttSubscriber(int port, const std::string& filter, const std::string& durableId,
                               const std::string& user, const std::string& password)
    : m_filter(filter)
{
    mosquitto_lib_init();
    // An empty id lets the library pick one with a clean session; a fixed id turns clean session
    // off, so the broker keeps QoS 1 messages for it while it is disconnected. `this` becomes the
    // callbacks' object pointer.
    m_client = mosquitto_new(durableId.empty() ? nullptr : durableId.c_str(), durableId.empty(), this);
    if (!m_client)
        throw std::runtime_error("cannot create an MQTT client");
    mosquitto_connect_callback_set(m_client, [](mosquitto* client, void* object, int rc) {
        auto* self = static_cast<MqttSubscriber*>(object);
        // Subscribing from the connect callback repeats the subscription after every reconnect.
        if (rc == 0)
            mosquitto_subscribe(client, nullptr, self->m_filter.c_str(), 1);
    });
    mosquitto_subscribe_callback_set(m_client, [](mosquitto*, void* object, int, int, const int*) {
        auto* self = static_cast<MqttSubscriber*>(object);
        const std::lock_guard lock(self->m_mutex);
        self->m_subscribed = true;
        self->m_changed.notify_all();
    });
    mosquitto_message_callback_set(m_client, [](mosquitto*, void* object, const mosquitto_message* message) {
        auto* self = static_cast<MqttSubscriber*>(object);
        const std::lock_guard lock(self->m_mutex);
        self->m_messages.push_back({message->topic,
                                    std::string(static_cast<const char*>(message->payload),
                                                static_cast<size_t>(message->payloadlen)),
                                    message->retain});
        self->m_changed.notify_all();
    });
    if (!user.empty())
        mosquitto_username_pw_set(m_client, user.c_str(), password.c_str());
    // Reconnect attempts are retried every 1 s, without exponential backoff.
    mosquitto_reconnect_delay_set(m_client, 1, 1, false);
    if (mosquitto_connect(m_client, "127.0.0.1", port, 10) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(m_client) != MOSQ_ERR_SUCCESS)
        throw std::runtime_error("the subscriber cannot connect to port " + std::to_string(port));
    std::unique_lock lock(m_mutex);
    // Waits up to 5 s for the subscription acknowledgement, so a test never publishes before the
    // subscription exists.
    if (!m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_subscribed; }))
        throw std::runtime_error("the subscription was not acknowledged within 5 s");
}

MqttSubscriber::~MqttSubscriber()
{
    // Disconnecting first lets mosquitto_loop_stop, which is not forced here, see its network
    // thread end before the client is destroyed.
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
    mosquitto_destroy(m_client);
}

std::optional<ReceivedMessage> MqttSubscriber::WaitFor(const std::function<bool(const ReceivedMessage&)>& match,
                                                       std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    std::optional<ReceivedMessage> found;
    // On every wake the predicate scans from the oldest stored message, so a match received before
    // the call is found at once and the earliest match is the one returned.
    m_changed.wait_for(lock, timeout, [&] {
        for (const ReceivedMessage& message : m_messages)
            if (match(message)) {
                found = message;
                return true;
            }
        return false;
    });
    return found;
}

std::vector<ReceivedMessage> MqttSubscriber::Messages() const
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can iterate without holding the lock.
    return m_messages;
}

std::function<bool(const ReceivedMessage&)> JsonOn(const std::string& suffix, const std::string& membersJson)
{
    // Parsing with exceptions on throws here for malformed membersJson, before any message is
    // tested.
    const nlohmann::json members = nlohmann::json::parse(membersJson);
    return [suffix, members](const ReceivedMessage& message) {
        if (!message.topic.ends_with(suffix))
            return false;
        // A payload that is not JSON parses to a discarded value, which is not an object, so it
        // fails the match. For example, JsonOn("/state", R"({"run":"finished"})") accepts any
        // payload on a topic ending "/state" whose "run" is "finished", ignoring its other
        // members, and "{}" accepts any JSON object on that suffix.
        const nlohmann::json payload = nlohmann::json::parse(message.payload, nullptr, false);
        if (!payload.is_object())
            return false;
        for (const auto& [name, value] : members.items())
            if (!payload.contains(name) || payload[name] != value)
                return false;
        return true;
    };
}

} // namespace zeltest

/*
 * Wraps one libmosquitto client whose network loop runs on a thread that the constructor starts.
 * That thread and the callers share one Shared object, guarded by its mutex. Run connects, drives
 * the loop and reconnects with a growing delay. Each accepted connection calls OnConnected, which
 * resends every retained payload and drains the run queue. PublishRetained and PublishQueued send
 * at once when connected and otherwise keep the message in Shared. Close sets stopping,
 * disconnects, then joins the thread or detaches it.
 */
#include "publish/MqttConnection.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>

namespace zel {

namespace {

// Used for every publish and for the last will: the broker acknowledges each message, so a message
// may arrive twice but is resent until it is acknowledged.
constexpr int kQos = 1;
// Bounds each loop call, so while connected the thread looks at the stopping flag at least about
// twice a second.
constexpr int kLoopTimeoutMs = 500;

void InitializeLibrary()
{
    // Several connections may be built on different threads; call_once runs the library's global
    // setup exactly once for the process.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string Describe(int rc)
{
    // MOSQ_ERR_ERRNO means the reason is in errno, so the system's text is used; every other code
    // gets the library's own description.
    if (rc == MOSQ_ERR_ERRNO)
        return std::strerror(errno);
    return mosquitto_strerror(rc);
}

} // namespace

// Kept behind a shared_ptr that both the connection and the network thread hold, so it lives until
// the last of them is gone. Fields other than options, client and Log are read and written only
// under the mutex.
struct MqttConnection::Shared {
    MqttOptions options;
    mosquitto* client = nullptr;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    bool stopping = false;
    bool finished = false;
    std::chrono::milliseconds retry{0};
    // A later publish to the same topic replaces the stored payload, so only the newest one is
    // resent after a reconnect.
    std::map<std::string, std::string> retained;  // topic -> newest payload
    std::deque<std::pair<std::string, std::string>> queue;
    // dropped counts every message evicted by the queue limit, and droppedTold is the part already
    // logged. Example: 1500 messages queued with a limit of 1000 gives dropped 500; the next
    // connect logs 500 and sets droppedTold to 500.
    uint64_t dropped = 0;
    uint64_t droppedTold = 0;

    // The client is freed here and not in ~MqttConnection, so a detached network thread can keep
    // using it until that thread ends.
    ~Shared()
    {
        if (client)
            mosquitto_destroy(client);
    }

    void Log(const std::string& text) const
    {
        if (options.log)
            options.log(text);
        else
            std::cerr << "zelmon: publish: " << text << '\n';
    }

    std::string Where() const { return options.broker.host + ":" + std::to_string(options.broker.port); }

    // Caller holds the mutex. False when the library did not take it (the
    // connection went meanwhile).
    bool Send(const std::string& topic, const std::string& payload, bool retain) const
    {
        const int rc = mosquitto_publish(client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                         payload.data(), kQos, retain);
        // OnConnected stops draining at the first false, which keeps the run order; what is left
        // waits for the next connect.
        return rc == MOSQ_ERR_SUCCESS;
    }

    // On the network thread, once the broker accepted the connection.
    void OnConnected()
    {
        const std::lock_guard lock(mutex);
        // Close may set stopping while a connect is in flight; disconnecting here ends the loop
        // instead of marking the connection live.
        if (stopping) {
            mosquitto_disconnect(client);
            return;
        }
        connected = true;
        // A connection the broker accepts restarts the backoff at its first delay.
        retry = options.firstRetry;
        // The newest state first, then the runs in the order they were filed.
        for (const auto& [topic, payload] : retained)
            Send(topic, payload, true);
        while (!queue.empty() && Send(queue.front().first, queue.front().second, false))
            queue.pop_front();
        if (dropped != droppedTold) {
            Log(std::to_string(dropped - droppedTold) + " run messages were dropped while " + Where() +
                " was unreachable (the queue holds " + std::to_string(options.queueLimit) + ")");
            droppedTold = dropped;
        }
    }
};

MqttConnection::MqttConnection(MqttOptions options) : m_shared(std::make_shared<Shared>())
{
    InitializeLibrary();
    Shared& shared = *m_shared;
    shared.options = std::move(options);
    shared.retry = shared.options.firstRetry;
    const MqttOptions& o = shared.options;
    // &shared becomes the user pointer that both callbacks receive as `object`; true asks for a
    // clean session.
    shared.client = mosquitto_new(o.clientId.c_str(), true, &shared);
    if (!shared.client)
        throw Error(err::kInternalError, "MqttConnection", "Cannot create an MQTT client: " + Describe(MOSQ_ERR_ERRNO));
    // Our own thread runs the loop: publishing from the monitor's thread only queues.
    mosquitto_threaded_set(shared.client, true);
    mosquitto_int_option(shared.client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!o.username.empty())
        mosquitto_username_pw_set(shared.client, o.username.c_str(), o.password.c_str());
    if (o.broker.tls) {
        // With no caFile, the directory is passed as the CA path instead of a single file.
        const int rc = mosquitto_tls_set(shared.client, o.caFile.empty() ? nullptr : o.caFile.c_str(),
                                         o.caFile.empty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            throw Error(err::kFileNotFound, "MqttConnection",
                        "Cannot use the certificate authority " + (o.caFile.empty() ? "/etc/ssl/certs" : o.caFile) +
                            " for mqtts: " + Describe(rc));
    }
    if (!o.willTopic.empty()) {
        const int rc = mosquitto_will_set(shared.client, o.willTopic.c_str(), static_cast<int>(o.willPayload.size()),
                                          o.willPayload.data(), kQos, true);
        if (rc != MOSQ_ERR_SUCCESS)
            throw Error(err::kInternalError, "MqttConnection", "Cannot set the last will: " + Describe(rc));
    }
    // The callbacks run on the network thread inside mosquitto_loop. Capture-less lambdas convert
    // to the plain function pointers the library needs, and all state reaches them through
    // `object`.
    mosquitto_connect_callback_set(shared.client, [](mosquitto*, void* object, int rc) {
        auto* self = static_cast<Shared*>(object);
        if (rc == 0)
            self->OnConnected();
        else
            self->Log("the broker " + self->Where() + " refused the connection: " + mosquitto_connack_string(rc));
    });
    mosquitto_disconnect_callback_set(shared.client, [](mosquitto*, void* object, int rc) {
        auto* self = static_cast<Shared*>(object);
        bool wasConnected = false;
        {
            const std::lock_guard lock(self->mutex);
            wasConnected = self->connected;
            self->connected = false;
        }
        // Only a nonzero rc after a working connection is logged, so refused connects and the
        // disconnect Close requests stay quiet.
        if (rc != 0 && wasConnected)
            self->Log("lost the connection to " + self->Where() + "; reconnecting");
    });
    // Run gets its own copy of the shared_ptr, which keeps Shared alive even after the thread is
    // detached.
    m_thread = std::thread(&MqttConnection::Run, m_shared);
}

MqttConnection::~MqttConnection()
{
    Close(std::chrono::milliseconds(1000));
}

void MqttConnection::Run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    // The first attempt passes host, port and keep-alive; later attempts use mosquitto_reconnect
    // with the parameters the client already holds.
    bool first = true;
    // Logs an unreachable broker once per outage; it is reset after the next successful connect.
    bool unreachableTold = false;
    for (;;) {
        {
            const std::lock_guard lock(s.mutex);
            if (s.stopping)
                break;
        }
        const MqttOptions& o = s.options;
        const int rc = first ? mosquitto_connect(s.client, o.broker.host.c_str(), o.broker.port, o.keepAliveSeconds)
                             : mosquitto_reconnect(s.client);
        if (rc == MOSQ_ERR_SUCCESS) {
            first = false;
            unreachableTold = false;
            // Runs until the loop reports an error, such as a lost connection. The stopping &&
            // !connected check also ends it once Close's disconnect has cleared connected.
            while (mosquitto_loop(s.client, kLoopTimeoutMs, 1) == MOSQ_ERR_SUCCESS) {
                const std::lock_guard lock(s.mutex);
                if (s.stopping && !s.connected)
                    break;
            }
        } else if (!unreachableTold) {
            s.Log("cannot reach the broker " + s.Where() + " (" + Describe(rc) + "); retrying");
            unreachableTold = true;
        }
        std::unique_lock lock(s.mutex);
        s.connected = false;
        if (s.stopping)
            break;
        // Backoff: 1 s doubling to 30 s, reset by a connection the broker accepts.
        const auto delay = s.retry;
        // With the default options the delays run 1, 2, 4, 8, 16, then 30 s, and stay at 30 s.
        s.retry = std::min(s.retry * 2, o.lastRetry);
        // The predicate lets Close cut the wait short by notifying.
        s.changed.wait_for(lock, delay, [&] { return s.stopping; });
    }
    const std::lock_guard lock(s.mutex);
    // Close waits for this flag before it joins.
    s.finished = true;
    s.changed.notify_all();
}

void MqttConnection::PublishRetained(const std::string& topic, std::string payload)
{
    Shared& s = *m_shared;
    const std::lock_guard lock(s.mutex);
    // Once Close has begun, new messages are ignored.
    if (s.stopping)
        return;
    if (s.connected)
        s.Send(topic, payload, true);
    // Stored even after a direct send, so the broker gets it again after any reconnect.
    s.retained[topic] = std::move(payload);
}

void MqttConnection::PublishQueued(const std::string& topic, std::string payload)
{
    Shared& s = *m_shared;
    const std::lock_guard lock(s.mutex);
    if (s.stopping)
        return;
    // Behind older ones still waiting, so that runs arrive in the order they were filed.
    if (s.connected && s.queue.empty() && s.Send(topic, payload, false))
        return;
    s.queue.emplace_back(topic, std::move(payload));
    // Drops the oldest first. With the limit of 1000, the 1001st queued message evicts the front
    // one and dropped becomes 1.
    while (s.queue.size() > s.options.queueLimit) {
        s.queue.pop_front();
        ++s.dropped;
    }
}

bool MqttConnection::Connected() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->connected;
}

size_t MqttConnection::QueuedCount() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->queue.size();
}

uint64_t MqttConnection::DroppedCount() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->dropped;
}

void MqttConnection::Close(std::chrono::milliseconds wait)
{
    // Stays safe on a second call: after a join or a detach the thread is no longer joinable, so
    // the destructor does nothing after an explicit Close.
    if (!m_thread.joinable())
        return;
    Shared& s = *m_shared;
    {
        std::unique_lock lock(s.mutex);
        s.stopping = true;
        if (!s.queue.empty())
            s.Log(std::to_string(s.queue.size()) + " run messages were not sent before the monitor ended");
        // Queued behind what was handed over: the broker gets those first.
        if (s.connected)
            mosquitto_disconnect(s.client);
        s.changed.notify_all();
        // Waits at most `wait` for Run to set finished.
        s.changed.wait_for(lock, wait, [&] { return s.finished; });
        if (!s.finished) {
            // Stuck in a connect the network does not answer: the thread ends
            // by itself later and takes the client with it.
            lock.unlock();
            // Detaching leaves the thread running; its own shared_ptr keeps Shared and the client
            // valid until it returns.
            m_thread.detach();
            return;
        }
    }
    m_thread.join();
}

} // namespace zel

// A private MQTT broker for the publishing tests: the system's mosquitto on
// free loopback ports with its configuration, log and persistence in a
// temporary folder of its own. Optionally a websockets listener that serves
// a folder of pages (the dashboard), as a plant's broker does. It can be
// stopped and started again on the same ports; it is stopped when the object
// goes away, and also when the test process dies.
#pragma once

#include "XvfbServer.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace zeltest {

// mosquitto is missing or did not come up; the message says why.
class MosquittoUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A TCP port on 127.0.0.1 that nothing listens on just now.
int FreeLoopbackPort();
// Whether something accepts TCP connections on 127.0.0.1:port.
bool LoopbackAccepts(int port);

class MosquittoBroker {
public:
    struct Options {
        std::filesystem::path httpDir;  // non-empty: a websockets listener serving it
        // Sessions and their queued messages survive a stop (a durable
        // subscriber misses nothing while the broker is away).
        bool persistence = false;
        // Non-empty: only this user (with `password`) may connect.
        std::string user;
        std::string password;

        static Options Persistent()
        {
            Options options;
            options.persistence = true;
            return options;
        }
        static Options Serving(std::filesystem::path pages)
        {
            Options options;
            options.httpDir = std::move(pages);
            return options;
        }
        static Options OnlyFor(std::string user, std::string password)
        {
            Options options;
            options.user = std::move(user);
            options.password = std::move(password);
            return options;
        }
    };

    // Starts mosquitto and waits until it accepts connections. Throws MosquittoUnavailable.
    explicit MosquittoBroker(Options options);
    MosquittoBroker() : MosquittoBroker(Options{}) {}
    // Stops the broker and removes the folder.
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // SIGTERM: the broker saves its persistence file and closes every connection.
    void Stop();
    // Starts it again on the same ports. Throws MosquittoUnavailable.
    void Start();

    int Port() const { return m_port; }
    int WebPort() const { return m_webPort; }  // 0 without websockets
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(m_port); }
    std::string Log() const;

private:
    std::filesystem::path m_folder;
    std::string m_program;
    int m_port = 0;
    int m_webPort = 0;
    std::optional<detail::BackgroundProcess> m_process;
};

} // namespace zeltest

// Starts `broker` (a std::optional<MosquittoBroker>) with the options given,
// or skips the current test when mosquitto is not there or cannot start here.
#define ZEL_START_MOSQUITTO_OR_SKIP(broker, ...)                                                        \
    do {                                                                                              \
        try {                                                                                         \
            (broker).emplace(__VA_ARGS__);                                                            \
        } catch (const ::zeltest::MosquittoUnavailable& unavailable) {                                \
            GTEST_SKIP() << "no private MQTT broker (Debian package mosquitto): " << unavailable.what(); \
        }                                                                                             \
    } while (0)

// zelmon dashboard --config writes a broker configuration that the system's
// mosquitto runs as it is: stations reach its MQTT port and a browser gets
// the page from its websockets port.
#include "support/CupsServer.h"
#include "support/MosquittoBroker.h"

#include "apps/ZelmonProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The reply to a plain HTTP GET of `path` from 127.0.0.1:port.
std::string HttpGet(int port, const std::string& path)
{
    // An HTTP/1.0 request makes the server close the connection after its reply, so the read loop
    // below ends at end of stream; when connect or the write fails, the reply stays empty and the
    // callers' searches for "200 OK" simply fail.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            // Reads until read returns 0 at end of stream or -1 on an error, appending only the
            // bytes actually received.
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                reply.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return reply;
}

class DashboardConfigTest : public zeltest::ZelmonTest {};

TEST_F(DashboardConfigTest, MosquittoRunsTheWrittenConfigurationAndServesThePage)
{
    const std::string mosquitto = zeltest::FindProgram("mosquitto");
    if (mosquitto.empty())
        GTEST_SKIP() << "mosquitto is not installed (Debian package mosquitto)";
    // Two separate free ports, one for the MQTT listener given by --port and one for the
    // websockets listener given by --ws-port.
    const int port = zeltest::FreeLoopbackPort();
    const int webPort = zeltest::FreeLoopbackPort();
    const std::string config = Path("plant.conf");
    const zeltest::ProgramRun written =
        Zelmon({"dashboard", "--config", config, "--port", std::to_string(port), "--ws-port", std::to_string(webPort),
                "--pages", ZEL_DASHBOARD_DIR});
    ASSERT_EXIT_CODE(written, 0);
    // The command prints how to start the broker with the file it wrote.
    EXPECT_TRUE(written.Prints("mosquitto -c " + config)) << written.out;

    // The loop polls both ports every 20 ms and fails the test if they do not both accept within
    // 10 s of the broker starting.
    zeltest::detail::BackgroundProcess broker({mosquitto, "-c", config});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!zeltest::LoopbackAccepts(port) || !zeltest::LoopbackAccepts(webPort)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "mosquitto did not take the configuration";
        std::this_thread::sleep_for(20ms);
    }
    // The page must be served from the websockets port and must refer to the vendored MQTT script,
    // which must itself be served from there.
    const std::string page = HttpGet(webPort, "/");
    EXPECT_NE(page.find("200 OK"), std::string::npos) << page;
    EXPECT_NE(page.find("vendor/mqtt.min.js"), std::string::npos) << page;
    EXPECT_NE(HttpGet(webPort, "/vendor/mqtt.min.js").find("200 OK"), std::string::npos);
}

TEST_F(DashboardConfigTest, RefusesWhatCannotWork)
{
    // Three refusals: both listeners on the same port 9001, a pages folder without index.html, and
    // port 70000, which is above 65535.
    const std::vector<std::vector<std::string>> refused{
        {"dashboard", "--config", Path("a.conf"), "--port", "9001", "--ws-port", "9001", "--pages", ZEL_DASHBOARD_DIR},
        {"dashboard", "--config", Path("b.conf"), "--pages", dir.Path().string()},  // no index.html there
        {"dashboard", "--config", Path("c.conf"), "--port", "70000"},
    };
    for (const auto& arguments : refused) {
        // arguments[2] is the configuration path, which tells the rows apart in a failure.
        SCOPED_TRACE(arguments[2]);
        const zeltest::ProgramRun run = Zelmon(arguments);
        EXPECT_NE(run.exitCode, 0) << run.out;
        EXPECT_FALSE(run.err.empty());
        // A refused command must leave no configuration file behind.
        EXPECT_FALSE(std::filesystem::exists(arguments[2])) << "nothing half-written";
    }
}

} // namespace

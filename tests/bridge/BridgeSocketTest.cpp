// zelmon host --socket PATH: one host served on a Unix-domain socket that
// only the user can reach, a second host refused meanwhile, the end of the
// connection ending the bridge cleanly, nothing at the path replaced but a
// socket left over by a bridge that is gone, a second bridge on the path
// refused, and a stop while waiting for a host leaving nothing behind.
#include "BridgeFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using namespace zeltest;

// A connection to the socket at path; -1 with errno set when refused.
int Connect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

class BridgeSocketTest : public BridgeTest {
protected:
    // Starts zelmon host --socket and waits until it says that it listens.
    void Listen()
    {
        StartBridge({"--socket", socket});
        const auto listening = [this] { return bridge->Errors().find("waiting for a host") != std::string::npos; };
        for (int tries = 0; tries < 600 && !listening(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(listening()) << bridge->Errors();
        ASSERT_TRUE(IsSocket());
    }

    bool IsSocket() const
    {
        struct stat status {};
        return ::lstat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
    }

    const std::string socket = Path("bridge.sock");
};

TEST_F(BridgeSocketTest, ServesOneHostAndEndsCleanlyWhenItsConnectionDrops)
{
    Listen();
    struct stat status {};
    ASSERT_EQ(::lstat(socket.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "only the user may connect";

    const int connection = Connect(socket);
    ASSERT_GE(connection, 0) << std::strerror(errno);
    LineChannel channel(connection, connection);
    BridgeClient host(channel);
    const int monitor = host.Create("ZELMonitor.Monitor");
    ASSERT_EQ(host.Call(monitor, "Initialize", {kMonitorKey, Context()}), true);
    host.Call(monitor, "ProcessEvent", {2, {0, nullptr, kFlangeSettings}});
    EXPECT_EQ(Connect(socket), -1) << "a second host is refused while the first is served";
    EXPECT_EQ(errno, ECONNREFUSED);

    // The host goes without a word: the monitor is terminated as by Terminate.
    ::close(connection);
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the socket goes with the bridge";
    EXPECT_EQ(Setting("Users\\Operator\\Layout\\ZELMonitor", "Position"), "0|6165|3900|2835");
}

TEST_F(BridgeSocketTest, ReplacesOnlyASocketNobodyListensOn)
{
    // A file is left as it is.
    WriteBytes(socket, "keep me");
    StartBridge({"--socket", socket});
    EXPECT_EQ(bridge->Wait(), 1);
    EXPECT_NE(bridge->Errors().find("not a socket"), std::string::npos) << bridge->Errors();
    EXPECT_EQ(ReadBytes(socket), "keep me");
    std::filesystem::remove(socket);

    // A socket left over by a bridge that is gone is taken over.
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    Listen();
    const int connection = Connect(socket);
    ASSERT_GE(connection, 0) << std::strerror(errno);
    ::close(connection);
    EXPECT_EQ(bridge->Wait(), 0) << bridge->Errors();
}

TEST_F(BridgeSocketTest, OfTwoBridgesOnOnePathOnlyTheFirstServesAndNeitherRemovesTheOthersSocket)
{
    Listen();
    std::unique_ptr<ChildProcess> first = std::move(bridge);
    // The second, before and after the first has its host: refused, and the
    // first's socket stays, with the first still waiting for its host.
    const auto startSecond = [this] {
        StartBridge({"--socket", socket});
        EXPECT_EQ(bridge->WaitFor(std::chrono::seconds(60)), std::optional<int>(1));
        EXPECT_NE(bridge->Errors().find("Another bridge serves"), std::string::npos) << bridge->Errors();
        EXPECT_TRUE(IsSocket());
    };
    startSecond();
    const int connection = Connect(socket);
    ASSERT_GE(connection, 0) << std::strerror(errno);
    LineChannel channel(connection, connection);
    BridgeClient host(channel);
    EXPECT_EQ(host.Create("ZELMonitor.Monitor"), 1) << "the first bridge serves its host";
    startSecond();
    EXPECT_EQ(host.Create("ZELMonitor.Monitor"), 2);

    // A socket someone put at the path meanwhile is not the first bridge's to remove.
    std::filesystem::remove(socket);
    const int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(connection);
    EXPECT_EQ(first->Wait(), 0) << first->Errors();
    EXPECT_TRUE(IsSocket()) << "not the first bridge's socket";
    EXPECT_FALSE(std::filesystem::exists(socket + ".lock")) << "the lock file goes with its owner";
    ::close(other);
}

TEST_F(BridgeSocketTest, AStopBeforeAHostConnectsEndsCleanlyWithoutTheSocket)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Listen();
        bridge->Signal(signal);
        EXPECT_EQ(bridge->WaitFor(std::chrono::seconds(20)), std::optional<int>(0)) << bridge->Errors();
        EXPECT_FALSE(std::filesystem::exists(socket)) << "the socket file goes";
        EXPECT_FALSE(std::filesystem::exists(socket + ".lock"));
    }
}

TEST_F(BridgeSocketTest, AWrongCommandLineIsAUsageError)
{
    EXPECT_EXIT_CODE(Zelmon({"host", "--socket"}), 2);
    EXPECT_EXIT_CODE(Zelmon({"host", "extra"}), 2);
}

} // namespace

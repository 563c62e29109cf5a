// Reading where a station publishes: broker addresses, the credentials file
// that only its owner may read, and the topics a monitor key gives.
#include "publish/PublishMessages.h"
#include "publish/PublishSettings.h"

#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using zeltest::ErrorNumberOf;

// Without an explicit port, mqtt defaults to 1883 and mqtts to 8883; a bracketed IPv6 host loses
// its brackets, and a trailing slash is accepted.
TEST(PublishSettingsTest, BrokerAddresses)
{
    struct Row {
        const char* text;
        const char* host;
        int port;
        bool tls;
    };
    const Row rows[] = {
        {"mqtt://quality-pc:1883", "quality-pc", 1883, false},
        {"mqtt://10.1.2.3", "10.1.2.3", 1883, false},
        {"mqtts://broker.plant.example:8884/", "broker.plant.example", 8884, true},
        {"mqtts://broker", "broker", 8883, true},
        {"mqtt://[::1]:1884", "::1", 1884, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const zel::BrokerAddress address = zel::ParseBrokerAddress(row.text);
        EXPECT_EQ(address.host, row.host);
        EXPECT_EQ(address.port, row.port);
        EXPECT_EQ(address.tls, row.tls);
    }
    // Rejected, each with kInvalidProcedureCall: no scheme, another scheme, no host, ports 0 and
    // 65536 outside 1..65535, a non-numeric port, user info, an unclosed bracket, and an empty
    // host before a port.
    for (const char* bad : {"quality-pc:1883", "http://quality-pc", "mqtt://", "mqtt://host:0", "mqtt://host:65536",
                            "mqtt://host:18x3", "mqtt://user@host:1883", "mqtt://[::1", "mqtt://:1883"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ErrorNumberOf([&] { zel::ParseBrokerAddress(bad); }), zel::err::kInvalidProcedureCall);
    }
}

TEST(PublishSettingsTest, CredentialsOnlyFromAFileOnlyItsOwnerCanRead)
{
    const zeltest::TempDir dir;
    const std::string file = (dir / "mqtt.secret").string();
    // CRLF line ends are stripped, while the space inside the password is kept.
    zeltest::WriteBytes(file, "cmm1\r\ns3cret pass\r\n");
    struct Row {
        mode_t mode;
        int32_t error;
    };
    // Only owner-only modes pass: 0600 and 0400. Group read (0640), other read (0604) and even
    // group write (0620) are each refused with kPermissionDenied.
    for (const Row row : {Row{0600, 0}, Row{0400, 0}, Row{0640, zel::err::kPermissionDenied},
                          Row{0604, zel::err::kPermissionDenied}, Row{0620, zel::err::kPermissionDenied}}) {
        // The trace shows the mode in decimal, for example 0640 as 416.
        SCOPED_TRACE(row.mode);
        ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
        std::string user;
        std::string password;
        const zel::Error error = zeltest::ErrorOf([&] { zel::ReadCredentials(file, user, password); });
        EXPECT_EQ(error.Number(), row.error) << error.Description();
        if (row.error == 0) {
            EXPECT_EQ(user, "cmm1");
            EXPECT_EQ(password, "s3cret pass");
        } else {
            // Every refusal message tells the user to run chmod 600.
            EXPECT_NE(error.Description().find("chmod 600"), std::string::npos) << error.Description();
        }
    }
    std::string user;
    std::string password;
    EXPECT_EQ(ErrorNumberOf([&] { zel::ReadCredentials((dir / "missing").string(), user, password); }),
              zel::err::kFileNotFound);
    // An empty first line means no user name, which is refused even though the file's mode is
    // 0600.
    zeltest::WriteBytes(file, "\nonly a password\n");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ErrorNumberOf([&] { zel::ReadCredentials(file, user, password); }), zel::err::kInvalidProcedureCall);
}

TEST(PublishSettingsTest, StationSettings)
{
    const zeltest::TempDir dir;
    zel::RegEntry registry;
    registry.CreateKey(zel::kStationKey);
    // With the station key present but no PublishBroker value, the settings come back empty and
    // publishing stays off.
    EXPECT_FALSE(zel::ReadPublishSettings()) << "no broker: publishing is off";

    registry.SetString("PublishBroker", "mqtt://127.0.0.1:1999");
    registry.SetString("StationName", "cmm1");
    auto settings = zel::ReadPublishSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->broker.port, 1999);
    EXPECT_EQ(settings->station, "cmm1");
    EXPECT_TRUE(settings->username.empty());

    // An empty StationName falls back to a non-empty name.
    registry.SetString("StationName", "");
    settings = zel::ReadPublishSettings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->station.empty()) << "the host name";

    const std::string file = (dir / "open.secret").string();
    zeltest::WriteBytes(file, "cmm1\npass\n");
    // A credentials file readable by others makes ReadPublishSettings itself raise
    // kPermissionDenied, rather than returning settings without credentials.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    registry.SetString("PublishCredentials", file);
    EXPECT_EQ(ErrorNumberOf([] { zel::ReadPublishSettings(); }), zel::err::kPermissionDenied);
}

TEST(PublishSettingsTest, TopicsFollowStationAndMonitorKey)
{
    // The backslash in the monitor key becomes a topic level separator.
    const zel::MonitorTopics topics = zel::TopicsFor("cmm1", "Monitors\\ZELMonitor");
    EXPECT_EQ(topics.state, "zelmonitor/cmm1/Monitors/ZELMonitor/state");
    EXPECT_EQ(topics.run, "zelmonitor/cmm1/Monitors/ZELMonitor/run");
    EXPECT_EQ(topics.slide, "zelmonitor/cmm1/Monitors/ZELMonitor/slide.png");
    // Wildcards and level separators cannot pass into a topic a station publishes on.
    EXPECT_EQ(zel::TopicsFor("hall/2+#", "Monitors\\A+B").state, "zelmonitor/hall_2__/Monitors/A_B/state");
}

} // namespace

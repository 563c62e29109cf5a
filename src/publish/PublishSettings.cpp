/*
 * Turns the station's registry settings into publishing settings. ReadPublishSettings reads the
 * broker text, station name, credentials path and CA path; it passes the broker text to
 * ParseBrokerAddress and the path to ReadCredentials, and lets their zel::Error reach the caller.
 * TopicLevel stands apart: it makes a name usable as one topic level.
 */
#include "publish/PublishSettings.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/TextUtil.h"

#include <QString>
#include <QSysInfo>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace zel {

namespace {

constexpr const char* kSource = "PublishSettings";

[[noreturn]] void BadAddress(std::string_view text, const std::string& why)
{
    throw Error(err::kInvalidProcedureCall, kSource,
                "PublishBroker '" + std::string(text) + "' is no broker address (mqtt://HOST:PORT or "
                "mqtts://HOST:PORT): " + why);
}

std::string WithoutLineEnd(std::string line)
{
    // Both CR and LF are stripped, so a credentials file saved with CR LF line ends leaves no
    // trailing CR in the name or password.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace

BrokerAddress ParseBrokerAddress(std::string_view text)
{
    BrokerAddress address;
    std::string_view rest;
    if (text.starts_with("mqtt://")) {
        rest = text.substr(7);
    } else if (text.starts_with("mqtts://")) {
        rest = text.substr(8);
        address.tls = true;
        // mqtts only changes the default port; a port written in the text still replaces 8883
        // below.
        address.port = 8883;
    } else {
        BadAddress(text, "it starts with neither mqtt:// nor mqtts://");
    }
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    std::string_view port;
    if (rest.starts_with("[")) {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos)
            BadAddress(text, "the IPv6 address lacks its ']'");
        // For "[::1]:1883" the host becomes "::1" without brackets, and rest is left as ":1883".
        address.host = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                BadAddress(text, "a port follows the host after ':'");
            port = rest.substr(1);
        }
    } else {
        // The last colon splits host from port, so earlier colons stay in the host. With no colon
        // the whole rest is the host and port stays a null view.
        const size_t colon = rest.rfind(':');
        address.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos)
            port = rest.substr(colon + 1);
    }
    if (address.host.empty())
        BadAddress(text, "it names no host");
    if (address.host.find_first_of("/@?# ") != std::string::npos)
        BadAddress(text, "the host holds a character no host name has");
    if (port.data() != nullptr) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be one number: "12ab" stops early, and "0" or "70000" fall outside
        // the range.
        if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            BadAddress(text, "the port is no number from 1 to 65535");
        address.port = value;
    }
    return address;
}

void ReadCredentials(const std::string& file, std::string& username, std::string& password)
{
    std::ifstream in(file, std::ios::binary);
    struct stat status {};
    if (!in || ::stat(file.c_str(), &status) != 0)
        throw Error(err::kFileNotFound, kSource,
                    "The credentials file " + file + " cannot be read: " + std::strerror(errno));
    // The password is a secret: a file that others may read or replace is refused, as ssh refuses such a key.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        // Only the permission bits are shown, as four octal digits; a group-readable file shows as
        // 0640.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        throw Error(err::kPermissionDenied, kSource,
                    "The credentials file " + file + " may be read or changed by others (mode " + mode +
                        "); allow only its owner (chmod 600)");
    }
    std::string user;
    std::string secret;
    // Only the first two lines are read. A missing second line leaves the password empty, and that
    // is accepted.
    std::getline(in, user);
    std::getline(in, secret);
    username = WithoutLineEnd(std::move(user));
    password = WithoutLineEnd(std::move(secret));
    if (username.empty())
        throw Error(err::kInvalidProcedureCall, kSource,
                    "The credentials file " + file + " holds no user name on its first line");
}

std::string TopicLevel(std::string_view name)
{
    std::string level(name);
    // "line/1+#" becomes "line_1__".
    for (char& c : level)
        if (c == '/' || c == '+' || c == '#')
            c = '_';
    return level;
}

std::optional<PublishSettings> ReadPublishSettings()
{
    RegEntry registry;
    // A missing station key or an empty PublishBroker means publishing is off, so no settings are
    // returned and no error is raised.
    if (!registry.TestKey(kStationKey))
        return std::nullopt;
    registry.OpenKey(kStationKey);
    const std::string broker(TrimSpaces(registry.GetString("PublishBroker")));
    if (broker.empty())
        return std::nullopt;
    PublishSettings settings;
    settings.broker = ParseBrokerAddress(broker);
    settings.station = std::string(TrimSpaces(registry.GetString("StationName")));
    if (settings.station.empty())
        settings.station = QSysInfo::machineHostName().toStdString();
    const std::string credentials(TrimSpaces(registry.GetString("PublishCredentials")));
    // Without a PublishCredentials path the user name stays empty.
    if (!credentials.empty())
        ReadCredentials(credentials, settings.username, settings.password);
    settings.caFile = std::string(TrimSpaces(registry.GetString("PublishCA")));
    return settings;
}

} // namespace zel

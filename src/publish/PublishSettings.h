// Where and as whom a station publishes: the broker address, the station's
// name, the user name and password read from a file only its owner can read,
// and the certificate authority for TLS. Read from the station's settings
// (ZelStation PublishBroker, StationName, PublishCredentials, PublishCA).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

struct BrokerAddress {
    std::string host;
    int port = 1883;
    bool tls = false;
};

struct PublishSettings {
    BrokerAddress broker;
    std::string station;
    std::string username;  // empty: no credentials
    std::string password;
    std::string caFile;  // for mqtts; empty: the system's certificate authorities
};

// "mqtt://HOST:PORT" or "mqtts://HOST:PORT" (the port defaults to 1883 and
// 8883; an IPv6 host is written in brackets). Throws zel::Error 5 with the
// reason when the text is no such address.
BrokerAddress ParseBrokerAddress(std::string_view text);

// The first line of the file is the user name, the second the password.
// Throws zel::Error 53 when the file cannot be read, 70 when anyone but its
// owner may read or change it, 5 when it holds no user name.
void ReadCredentials(const std::string& file, std::string& username, std::string& password);

// A name usable as one level of a topic: '/', '+' and '#' (level separator
// and wildcards) become '_'.
std::string TopicLevel(std::string_view name);

// The station's publishing settings; none when PublishBroker is empty or
// missing. StationName defaults to the host name. Throws zel::Error as
// ParseBrokerAddress and ReadCredentials do.
std::optional<PublishSettings> ReadPublishSettings();

} // namespace zel

// The Mosquitto configuration of a plant's first broker: a listener for the
// stations and a websockets listener that serves the dashboard page from
// its folder (http_dir) and carries the page's own MQTT connection.
#pragma once

#include <filesystem>
#include <string>

namespace zel {

struct BrokerConfigOptions {
    int port = 1883;
    int webPort = 9001;
    std::filesystem::path dashboardDir;
};

// The configuration text, with comments saying how to start it, what the
// stations set and where the page is. Throws zel::Error 5 when the ports
// coincide or lie outside 1..65535, 76 when the dashboard folder has no index.html.
std::string DashboardBrokerConfig(const BrokerConfigOptions& options);

// The installed dashboard: share/zelmonitor/dashboard in the component's folder.
std::filesystem::path InstalledDashboardDir();

} // namespace zel

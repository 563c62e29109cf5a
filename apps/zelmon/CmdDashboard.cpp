// zelmon dashboard --config OUT.conf: writes the Mosquitto configuration of
// a plant broker that listens for stations and serves the dashboard page.
#include "Command.h"
#include "CommandSupport.h"

#include "platform/FileSystem.h"
#include "publish/BrokerConfig.h"

#include <iostream>

namespace zelmon {
namespace {

struct DashboardOptions {
    std::string config;
    int port = 1883;
    int webPort = 9001;
    std::string pages;
};

int Dashboard(const DashboardOptions& options)
{
    zel::BrokerConfigOptions broker;
    broker.port = options.port;
    broker.webPort = options.webPort;
    broker.dashboardDir = options.pages.empty() ? zel::InstalledDashboardDir() : std::filesystem::path(options.pages);
    zel::fs::WriteFileAtomically(options.config, zel::DashboardBrokerConfig(broker));
    std::cout << "Start the broker:  mosquitto -c " << options.config << "\n"
              << "Stations publish:  zelmon reg set ZelStation PublishBroker mqtt://THIS-HOST:" << options.port << "\n"
              << "The dashboard:     http://THIS-HOST:" << options.webPort << "/\n";
    return 0;
}

} // namespace

void AddDashboardCommand(CLI::App& zelmon)
{
    const auto [dashboard, options] = AddCommand(
        zelmon, "dashboard",
        "write a Mosquitto configuration that listens for the stations and serves the plant dashboard", Dashboard);
    AddTextOption(dashboard, "--config", options.config, "the configuration file to write")
        ->type_name("OUT.conf")
        ->required();
    AddParsedOption(dashboard, "--port", options.port, WholeNumber(1, 65535),
                    "the port the stations publish to (default 1883)")
        ->type_name("PORT");
    AddParsedOption(dashboard, "--ws-port", options.webPort, WholeNumber(1, 65535),
                    "the websockets port serving the page (default 9001)")
        ->type_name("PORT");
    AddTextOption(dashboard, "--pages", options.pages, "the dashboard's folder (default: the installed one)")
        ->type_name("DIR");
}

} // namespace zelmon

/*
 * Checks the broker options and writes a Mosquitto configuration: an anonymous MQTT listener for
 * the stations and a websockets listener that serves the dashboard folder.
 */
#include "publish/BrokerConfig.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

#include <sstream>

namespace zel {

std::string DashboardBrokerConfig(const BrokerConfigOptions& options)
{
    // Both ports are checked and the first one out of range is reported: a webPort of 0 throws
    // even when port is valid.
    for (const int port : {options.port, options.webPort})
        if (port < 1 || port > 65535)
            throw Error(err::kInvalidProcedureCall, "zelmon dashboard",
                        "The port " + std::to_string(port) + " lies outside 1 to 65535");
    if (options.port == options.webPort)
        throw Error(err::kInvalidProcedureCall, "zelmon dashboard",
                    "The stations' port and the websockets port must differ (both " + std::to_string(options.port) +
                        ")");
    // The folder is made absolute and normalised, so http_dir does not depend on the broker's
    // working directory.
    const std::filesystem::path dir = std::filesystem::absolute(options.dashboardDir).lexically_normal();
    std::error_code ignored;
    // The error_code overload makes a folder that cannot be examined count as having no
    // index.html, instead of throwing a filesystem error.
    if (!std::filesystem::is_regular_file(dir / "index.html", ignored))
        throw Error(err::kPathNotFound, "zelmon dashboard", "The dashboard page is not in " + dir.string());
    // http_dir takes the rest of the line as the folder, blanks included; a line break would end it.
    if (dir.string().find_first_of("\r\n") != std::string::npos)
        throw Error(err::kInvalidProcedureCall, "zelmon dashboard", "The dashboard folder's name holds a line break");

    // The header comments use placeholders where a person fills in the file and host.
    std::ostringstream text;
    text << "# The ZELMonitor plant broker, written by zelmon dashboard.\n"
         << "# Start it:          mosquitto -c THIS-FILE\n"
         << "# Every station:     zelmon reg set ZelStation PublishBroker mqtt://THIS-HOST:" << options.port << "\n"
         << "# The dashboard:     http://THIS-HOST:" << options.webPort << "/ in a browser\n"
         << "#\n"
         << "# Anyone who reaches these ports may read and publish: keep them on the\n"
         << "# plant network, or add password_file and acl_file (docs/operating.md).\n"
         << "per_listener_settings false\n"
         << "allow_anonymous true\n"
         << "\n"
         << "# The stations (MQTT over TCP).\n"
         << "listener " << options.port << "\n"
         << "protocol mqtt\n"
         << "\n"
         << "# The dashboard page and its own MQTT connection (websockets).\n"
         << "listener " << options.webPort << "\n"
         << "protocol websockets\n"
         << "http_dir " << dir.string() << "\n";
    return text.str();
}

std::filesystem::path InstalledDashboardDir()
{
    // The dashboard folder lies directly under the component's directory.
    return ComponentDirectory() / "dashboard";
}

} // namespace zel

// zelmon host: the components served to a host in any language over
// JSON-RPC 2.0, one JSON object per line, on standard input and output or on
// a Unix-domain socket (--socket PATH, one host connection). The host
// creates components by ProgID, calls their members, hands in the report of
// each measured feature and hears every call they make on it as a
// notification. The windows appear on the screen when there is one, else
// offscreen, where message boxes are written to standard error, one line
// each, and answered as an operator who accepts would. The end of the host's
// input (or a closed connection) terminates every component and ends with
// code 0.
#include "Command.h"
#include "CommandSupport.h"
#include "WindowSystem.h"

#include "bridge/BridgeServer.h"
#include "bridge/StopSignals.h"
#include "bridge/UnixSocket.h"
#include "components/ComponentLibrary.h"
#include "controls/WidgetMessageBox.h"

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace zelmon {
namespace {

struct HostOptions {
    std::optional<std::string> socket;
};

int Host(const HostOptions& options)
{
    // Before anything else: a stop from here on ends the command cleanly,
    // without a socket file left behind.
    const zel::bridge::StopSignals stop;
    // The socket next: a path that cannot be used stops the command before a window exists.
    std::optional<zel::bridge::UnixSocketListener> listener;
    zel::bridge::FileDescriptor connection;
    if (options.socket) {
        listener.emplace(*options.socket);
        std::cerr << "zelmon host: waiting for a host on " << listener->Path() << "\n";
        connection = listener->AcceptOne(stop.WakeFd());
        if (!connection.IsOpen())
            return 0;  // stopped before a host came
    }

    if (!HasDisplay()) {
        std::cerr << "zelmon host: no screen (neither DISPLAY nor WAYLAND_DISPLAY is set): the windows are offscreen\n";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    PreferX11OnWayland();
    QApplication application(QtArgc(), QtArgv());
    std::optional<OffscreenNoticesDropped> quiet;
    if (zel::IsScreenless())
        quiet.emplace();
    // Without a screen this installs a zel::LogMessageBox on standard error:
    // nobody could answer a box, so each is logged and answered at once.
    zel::RegisterComponentLibrary();

    const int input = connection.IsOpen() ? connection.Get() : STDIN_FILENO;
    const int output = connection.IsOpen() ? connection.Get() : STDOUT_FILENO;
    zel::bridge::BridgeServer server(input, output, stop);
    server.Run();
    return 0;
}

} // namespace

void AddHostCommand(CLI::App& zelmon)
{
    const auto [host, options] =
        AddCommand(zelmon, "host",
                   "serve the components to a host in any language: JSON-RPC 2.0, one JSON object per line, on "
                   "standard input and output; the end of the input terminates them",
                   Host);
    AddTextOption(host, "--socket", options.socket,
                  "serve one host connection on a Unix-domain socket at PATH (mode 0600) instead")
        ->type_name("PATH");
}

} // namespace zelmon

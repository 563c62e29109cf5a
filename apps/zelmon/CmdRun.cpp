// zelmon run: the project's own host. Creates a monitor (and with --status a
// status monitor), initialises it with a host context that prints every call
// the monitor makes on the host, plays a scenario's lines into it on the
// event loop (host events, messages, an operator's clicks and keys, the
// status window's clock, the settings dialogs and the answers of their
// standard dialogs) and terminates it. Offscreen unless --display.
#include "Command.h"
#include "CommandSupport.h"
#include "WindowSystem.h"

#include "components/Monitor.h"
#include "components/StatusMonitor.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "hostjson/JsonHostApplication.h"
#include "hostjson/JsonHostContext.h"
#include "hostjson/JsonLineWriter.h"
#include "hostjson/JsonMessageBox.h"
#include "platform/ComponentRegistry.h"
#include "platform/FileSystem.h"
#include "platform/Variant.h"
#include "player/ScenarioPlayer.h"
#include "player/StationActions.h"
#include "scenario/ScenarioInspectionData.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zelmon {
namespace {

struct RunOptions {
    std::string scenario;
    std::string key = "Monitors\\ZELMonitor";
    std::string userKey = "Users\\Operator";
    // The status monitor's settings key; none: no status monitor.
    std::optional<std::string> statusKey;
    bool trace = false;
    std::optional<std::string> snapshots;
    int pace = 0;
    bool display = false;
    bool keepOpen = false;
    // zelmon's own --language, which the host context follows when it is given.
    const CLI::Option* language = nullptr;
};

// The context's language: --language when given (already checked by the
// command line), else English.
int32_t HostLanguage(const RunOptions& options)
{
    if (options.language && options.language->count() > 0)
        return zel::Variant(options.language->results().back()).ToInt32();
    return 1033;
}

int Run(const RunOptions& options)
{
    // Read first: a missing scenario stops the run before a window exists.
    std::string scenario = zel::fs::ReadFile(options.scenario, zel::fs::kLargestScenario);
    std::optional<OffscreenNoticesDropped> quiet;
    if (!options.display) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        quiet.emplace();
    } else if (!HasDisplay()) {
        std::cerr << "zelmon run: --display needs a screen, and neither DISPLAY nor WAYLAND_DISPLAY is set\n";
        return 1;
    }
    if (options.display)
        PreferX11OnWayland();
    QApplication application(QtArgc(), QtArgv());

    zel::RegisterGraphicsComponents();
    zel::RegisterScreenCapture();
    zel::RegisterMonitorComponents();
    zel::hostjson::JsonLineWriter out(std::cout);
    zel::hostjson::JsonHostApplication::Register(out);
    // The status window's clock moves only with the scenario's ticks, so a
    // run shows the same elapsed times however fast it plays.
    zel::player::StationActions station(out, HostLanguage(options));
    zel::ComponentRegistry::Instance().Register(zel::kStatusMonitorProgId, [clock = station.Clock()] {
        return std::make_shared<zel::StatusMonitor>(clock);
    });
    auto data = std::make_shared<zel::scenario::ScenarioInspectionData>();
    zel::scenario::ScenarioInspectionData::Register(data);

    const zel::hostjson::JsonMessageBox boxes(out);
    auto context = std::make_shared<zel::hostjson::JsonHostContext>(
        out, zel::hostjson::HostSettings{"CMM1", options.userKey, HostLanguage(options)});
    auto monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
    zel::player::ComponentTarget<zel::Monitor> monitorTarget(*monitor);
    zel::player::TargetGroup target;
    target.Add(monitorTarget);
    std::shared_ptr<zel::StatusMonitor> status;
    std::optional<zel::player::ComponentTarget<zel::StatusMonitor>> statusTarget;
    if (options.statusKey) {
        status = zel::ComponentRegistry::Instance().CreateAs<zel::StatusMonitor>(zel::kStatusMonitorProgId);
        target.Add(statusTarget.emplace(*status));
        station.SetStatusMonitor(status.get());
    }
    zel::player::PlayerOptions playing;
    playing.trace = options.trace;
    playing.snapshotFolder = options.snapshots;
    playing.paceMs = options.pace;
    playing.keepOpen = options.keepOpen;
    // Before Initialize: a stored Visible flag shows the window there already.
    zel::player::ScenarioPlayer player(std::move(scenario), target, *data, out, std::move(playing), &station);

    const bool initialized = monitor->Initialize(options.key, context);
    out.Write({{"initialize", initialized}});
    if (!initialized) {
        monitor->Terminate();
        std::cerr << "zelmon run: the monitor could not be initialised with the key " << options.key
                  << "; no line was played\n";
        return 1;
    }
    if (status) {
        const bool statusInitialized = status->Initialize(*options.statusKey, context);
        out.Write({{"initialize", statusInitialized}, {"status", *options.statusKey}});
        if (!statusInitialized) {
            status->Terminate();
            monitor->Terminate();
            std::cerr << "zelmon run: the status monitor could not be initialised with the key "
                      << *options.statusKey << "; no line was played\n";
            return 1;
        }
    }
    if (const std::optional<zel::Error> error = player.Run()) {
        std::cerr << error->Report() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void AddRunCommand(CLI::App& zelmon)
{
    const auto [run, options] =
        AddCommand(zelmon, "run",
                   "play a scenario into a monitor with the project's own host: every call the monitor makes on "
                   "the host, its message boxes and (--trace) its windows after each line are printed as JSON lines",
                   Run);
    run.add_option("SCENARIO", options.scenario, "the scenario, one JSON event a line")
        ->required()
        ->type_name("FILE.jsonl");
    AddTextOption(run, "--key", options.key, "the monitor's settings key (default: Monitors\\ZELMonitor)")
        ->type_name("KEY");
    AddTextOption(run, "--user-key", options.userKey,
                  "the operator's settings key, which holds the window layout (default: Users\\Operator)")
        ->type_name("KEY");
    AddTextOption(run, "--status", options.statusKey,
                  "also create a status monitor with this settings key and hand it the same events and messages")
        ->type_name("KEY");
    run.add_flag("--trace", options.trace, "print every window's state after each line");
    AddTextOption(run, "--snapshots", options.snapshots, "write a PNG of every shown window after each line there")
        ->type_name("DIR");
    AddParsedOption(run, "--pace", options.pace, WholeNumber<int>(0, 60000), "milliseconds between two lines")
        ->type_name("MS");
    CLI::Option* display =
        run.add_flag("--display", options.display, "show the windows on the screen instead of offscreen");
    run.add_flag("--keep-open", options.keepOpen,
                 "after the last line, leave the windows to the person at the screen until they are closed")
        ->needs(display);
    options.language = zelmon.get_option_no_throw("--language");
}

} // namespace zelmon

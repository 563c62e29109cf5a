// zelmon properties KEY and zelmon setup-show SETTINGS.INI: the two settings
// dialogs a host's configuration screen opens, for a person configuring a
// station without a host. They need a screen. The properties window tells
// the host application of an OK, which here is printed as
// {"call":"MonitorPropertiesUpdated","key":K}.
#include "Command.h"
#include "WindowSystem.h"

#include "components/EditPIF.h"
#include "components/PropertyPage.h"
#include "components/frmProperties.h"
#include "controls/WidgetMessageBox.h"
#include "hostjson/JsonHostApplication.h"
#include "hostjson/JsonLineWriter.h"
#include "platform/ProcessStartup.h"
#include "platform/Variant.h"
#include "platform/modUtilities.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace zelmon {
namespace {

struct PropertiesOptions {
    std::string key;
    const CLI::Option* language = nullptr;
};

struct SetupShowOptions {
    std::string settingsFile;
    const CLI::Option* language = nullptr;
};

// The language the dialogs are asked for: --language when given, else the
// start-up language of the installation.
int32_t DialogLanguage(const CLI::Option* language)
{
    if (language && language->count() > 0)
        return zel::Variant(language->results().back()).ToInt32();
    return zel::StartupLanguage();
}

// The dialogs wait for a person, so they need a screen a person sees: a
// display, and not one of Qt's platforms without one.
bool HasScreen(const char* command)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platformName = platform ? platform : "";
    const bool headless = platformName.starts_with("offscreen") || platformName.starts_with("minimal");
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || !platformName.empty();
    if (display && !headless)
        return true;
    std::cerr << "zelmon " << command
              << ": the dialog waits for a person and needs a screen: set DISPLAY or WAYLAND_DISPLAY, and no "
                 "offscreen QT_QPA_PLATFORM\n";
    return false;
}

int Properties(const PropertiesOptions& options)
{
    if (!HasScreen("properties"))
        return 1;
    PreferX11OnWayland();
    QApplication application(QtArgc(), QtArgv());
    const zel::WidgetMessageBox boxes;
    zel::hostjson::JsonLineWriter out(std::cout);
    zel::hostjson::JsonHostApplication::Register(out);

    zel::PropertyPage().EditProperties(options.key, std::string(), DialogLanguage(options.language));
    zel::frmProperties* window = zel::PropertyPage::OpenWindow();
    if (!window) {
        std::cerr << "zelmon properties: the properties window cannot be opened\n";
        return 1;
    }
    // The window deletes itself once OK or Cancel has closed it.
    QObject::connect(window, &QObject::destroyed, &application, &QCoreApplication::quit);
    application.exec();
    return 0;
}

int SetupShow(const SetupShowOptions& options)
{
    if (!HasScreen("setup-show"))
        return 1;
    PreferX11OnWayland();
    QApplication application(QtArgc(), QtArgv());
    const zel::WidgetMessageBox boxes;
    zel::EditPIFComponent().EditPIF(zel::ParentDirectory(options.settingsFile), options.settingsFile,
                                    DialogLanguage(options.language));
    return 0;
}

} // namespace

void AddSettingsDialogCommands(CLI::App& zelmon)
{
    const auto [properties, propertiesOptions] = AddCommand(
        zelmon, "properties",
        "edit a monitor's status colours and full-screen mode in the monitor properties window (needs a screen)",
        Properties);
    properties.add_option("KEY", propertiesOptions.key, "the monitor's settings key, e.g. Monitors\\ZELMonitor")
        ->required();
    propertiesOptions.language = zelmon.get_option_no_throw("--language");

    const auto [setupShow, setupOptions] = AddCommand(
        zelmon, "setup-show",
        "switch a part program's slide show on or off and choose its file in the slide-show setup window (needs a "
        "screen)",
        SetupShow);
    setupShow.add_option("SETTINGS", setupOptions.settingsFile, "the part program's settings file")
        ->required()
        ->type_name("SETTINGS.INI");
    setupOptions.language = zelmon.get_option_no_throw("--language");
}

} // namespace zelmon

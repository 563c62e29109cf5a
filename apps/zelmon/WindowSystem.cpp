/*
 * Holds the process-wide state the Qt commands share: the argc/argv storage handed to
 * QApplication, and the previous Qt message handler, which the OffscreenNoticesDropped constructor
 * saves and its destructor reinstalls, forwarding every message except offscreen "This plugin does
 * not support" notices in between.
 */
#include "WindowSystem.h"

#include <QString>

#include <cstdlib>
#include <string_view>

namespace zelmon {

namespace {

QtMessageHandler g_qtMessages = nullptr;

void WithoutOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        g_qtMessages(type, context, message);
}

int g_argc = 1;
char g_programName[] = "zelmon";
char* g_argv[] = {g_programName, nullptr};

} // namespace

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

void PreferX11OnWayland()
{
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
    if (wayland && std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
}

int& QtArgc()
{
    return g_argc;
}

char** QtArgv()
{
    return g_argv;
}

OffscreenNoticesDropped::OffscreenNoticesDropped()
{
    g_qtMessages = qInstallMessageHandler(WithoutOffscreenNotices);
}

OffscreenNoticesDropped::~OffscreenNoticesDropped()
{
    qInstallMessageHandler(g_qtMessages);
}

} // namespace zelmon

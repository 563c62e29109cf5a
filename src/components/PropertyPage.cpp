/*
 * Implements the property page component around one process-wide properties window kept in a
 * function-local static. Each EditProperties call reuses the open window or makes a new one, hands
 * it this component's dialog service, shows it and loads the monitor's settings. The window's
 * unload signal clears the shared pointer.
 */
#include "components/PropertyPage.h"

#include "components/frmProperties.h"

#include "controls/WindowPtr.h"
#include "platform/Guards.h"
#include "platform/modStringRes.h"

#include <QGuiApplication>

namespace zel {

namespace {

// The one properties window of the process, shared by every PropertyPage.
WindowPtr<frmProperties>& SharedWindow()
{
    // Created empty on first use and shared by every PropertyPage in the process.
    static WindowPtr<frmProperties> window;
    return window;
}

} // namespace

PropertyPage::PropertyPage(std::shared_ptr<StandardDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<QtStandardDialogs>())
{
}

frmProperties* PropertyPage::OpenWindow()
{
    frmProperties* window = SharedWindow().get();
    // A window that has unloaded but is not yet released counts as closed, so the next call
    // replaces it.
    return window && !window->Unloaded() ? window : nullptr;
}

void PropertyPage::EditProperties(const std::string& sMonitorKey, const std::string&, int32_t lLanguage)
{
    IgnoringFailure([&] {
        SetResourceLanguage(lLanguage);
        frmProperties* window = OpenWindow();
        if (!window) {
            SharedWindow() = MakeWindow<frmProperties>(m_dialogs);
            window = SharedWindow().get();
            // Unloaded by OK or Cancel: the window goes, the next call opens a new one.
            QObject::connect(window, &frmProperties::windowUnloaded, window, [] { SharedWindow().reset(); });
        }
        // Set on every call, so the window uses the dialogs of the component that last opened it.
        window->SetDialogs(m_dialogs);
        window->show();
        // Raising and activating are skipped on Qt's offscreen platform.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            window->raise();
            window->activateWindow();
        }
        // Settings load after the window is shown.
        window->SetMonitor(sMonitorKey);
    });
}

void RegisterPropertyPage()
{
    ComponentRegistry::Instance().Register(kPropertyPageProgId, [] { return std::make_shared<PropertyPage>(); });
}

} // namespace zel

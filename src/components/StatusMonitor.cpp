/*
 * Implements the status monitor component. Initialize connects the inspection data through the
 * host, reads the monitor's name and the per-user Position and Visible layout, registers for
 * program events and creates the frmStatusMonitor window. Program start and end events go straight
 * to the window, which is recreated on demand after it has been closed. The window reports its
 * unload through FormClosing, which stores its position and drops m_window. ShowStatusMonitor,
 * HideDisplay and Terminate keep Visible in the registry and post display states to the host.
 */
#include "components/StatusMonitor.h"

#include "components/HostMessages.h"
#include "components/frmStatusMonitor.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/MessageBox.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

namespace zel {

namespace {

// Top used when the stored Position has no second field.
constexpr int16_t kDefaultTop = 6165;
constexpr const char* kEventSource = "StatusMonitor.ProcessEvent";

// The title of the box that reports a failed Initialize: the library's name.
constexpr const char* kComponentTitle = "ZELMonitor";

} // namespace

// A clock may be handed in, otherwise the system clock is used; the same clock goes to every
// window created.
StatusMonitor::StatusMonitor(std::shared_ptr<const StatusMonitorClock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
{
}

// A window or a held context means Initialize ran at least in part, so Terminate still saves,
// hides and releases.
StatusMonitor::~StatusMonitor()
{
    if (m_window || m_context)
        Terminate();
}

bool StatusMonitor::Initialize(const std::string& sMonitorInfVal, std::shared_ptr<HostContext> objCtx)
{
    // The context is kept even when Initialize fails below, so the destructor's Terminate runs and
    // releases it.
    m_context = std::move(objCtx);
    m_monitorKey = sMonitorInfVal;
    try {
        if (!host::OpenOnHost(m_context.get(), "StatusMonitor.Initialize", m_machineKey, m_coreData))
            return false;

        RegEntry registry;
        registry.OpenKey(m_monitorKey);
        m_caption = ResolveCaption(registry.GetString("Name"));

        m_layoutKey = m_context->UserKey() + "\\Layout\\ZELStatusMonitor";
        registry.CreateKey(m_layoutKey);
        const std::string position = registry.GetString("Position");
        m_left = GetIntegerField(position, 0, 0);
        // Position holds only left|top here; no size is read.
        m_top = GetIntegerField(position, 1, kDefaultTop);
        // Visible defaults to 1, so a status monitor without a stored flag starts shown.
        m_visible = GetIntegerField(registry.GetString("Visible"), 0, 1) != 0;

        // Only program events are registered; ProcessEvent drops anything else.
        m_context->MonitorRegisterEvents(m_monitorKey, {HostCode(MonitorEvent::Program)});
        // The window is created even when it stays hidden, so program events find it.
        CreateWindow();
        if (m_visible)
            ShowStatusMonitor();
        return true;
    } catch (const Error& error) {
        // Failures are shown in a message box titled with the library name rather than posted to
        // the host, and false is returned.
        ShowMessageBox(error.Description(), kComponentTitle);
    } catch (const std::exception& error) {
        ShowMessageBox(error.what(), kComponentTitle);
    }
    return false;
}

void StatusMonitor::CreateWindow()
{
    // The window gets the clock, and DisplayMonitor passes it this component with the key, caption
    // and stored position.
    m_window = MakeWindow<frmStatusMonitor>(m_clock);
    m_window->DisplayMonitor(*this, m_monitorKey, m_caption, m_left, m_top);
}

void StatusMonitor::ShowStatusMonitor()
{
    // Set first, so even a failed show counts as shown for the Visible that Terminate saves.
    m_visible = true;
    // With no window, because it was closed or never made, a new one is created and Visible "1" is
    // stored.
    if (!m_window) {
        IgnoringFailure([this] {
            CreateWindow();
            m_window->show();
        });
        IgnoringFailure([this] { SaveVisibleFlag(true); });
    } else if (m_window->isVisible()) {
        IgnoringFailure([this] { m_window->TakeFocus(); });
        return;
    } else {
        IgnoringFailure([this] {
            m_window->show();
            m_window->TakeFocus();
        });
    }
    // Posted on both the create path and the re-show path.
    IgnoringFailure([this] { PostDisplayState(HostCode(DisplayState::Shown)); });
}

void StatusMonitor::HideDisplay(bool bSaveVisible)
{
    // Without a window nothing is hidden, posted or stored.
    if (!m_window)
        return;
    m_visible = false;
    m_window->hide();
    PostDisplayState(HostCode(DisplayState::Hidden));
    if (bSaveVisible)
        SaveVisibleFlag(false);
}

void StatusMonitor::SaveVisibleFlag(bool b)
{
    // Raises until Initialize has set the layout key.
    if (m_layoutKey.empty())
        throw Error(err::kKeyNotOpened, "StatusMonitor.SaveVisibleFlag", "The status monitor is not initialised");
    RegEntry registry;
    registry.OpenKey(m_layoutKey);
    registry.SetString("Visible", b ? "1" : "0");
}

void StatusMonitor::ShowShell()
{
    PostDisplayState(HostCode(DisplayState::ShowShell));
}

void StatusMonitor::PostDisplayState(int16_t code)
{
    if (!m_context)
        throw Error(err::kObjectNotSet, "StatusMonitor", "The host context is released");
    m_context->MonitorEventPost(HostCode(HostEvent::DisplayState), {Variant(code), Variant(m_monitorKey)});
}

// Width and height are ignored; only left|top is written, e.g. "0|6165".
void StatusMonitor::FormClosing(int16_t nLeft, int16_t nTop, int16_t, int16_t)
{
    if (!m_window)
        return;
    m_left = nLeft;
    m_top = nTop;
    IgnoringFailure([&] {
        RegEntry registry;
        registry.OpenKey(m_layoutKey);
        registry.SetString("Position", std::to_string(nLeft) + "|" + std::to_string(nTop));
    });
    // Its unload is still running: the window goes once that has returned.
    m_window.reset();
}

void StatusMonitor::ProcessEvent(int16_t iEvent, const Variant& vData)
{
    // Other events return before any window is shown or created.
    if (static_cast<MonitorEvent>(iEvent) != MonitorEvent::Program)
        return;
    IgnoringFailure([&] { ProgramEvent(vData); });
}

void StatusMonitor::ProgramEvent(const Variant& vData)
{
    // A program event reopens a closed window, showing it and storing Visible "1".
    if (!m_window)
        ShowStatusMonitor();
    if (!m_window)
        throw Error(err::kObjectNotSet, "StatusMonitor.ProcessEvent", "The status window cannot be loaded");
    // Every start and end reaches the window: the component keeps no running
    // state of its own.
    const auto code = static_cast<ProgramStatus>(host::EventElement(vData, 0, kEventSource).ToInt16());
    // Element 2, the settings file, is passed on untrimmed; end and abort both call ProgramEnd.
    if (code == ProgramStatus::Start)
        m_window->ProgramStart(host::EventElement(vData, 2, kEventSource).ToText());
    else if (code == ProgramStatus::End || code == ProgramStatus::Abort)
        m_window->ProgramEnd();
}

void StatusMonitor::ProcessMessage(int16_t iEvent, const Variant&)
{
    IgnoringFailure([&] {
        host::HandleShowHideMessage(
            iEvent, m_window && m_window->isVisible(), [this] { ShowStatusMonitor(); },
            [this](bool bSaveVisible) { HideDisplay(bSaveVisible); });
    });
}

void StatusMonitor::Terminate()
{
    // Saved first from m_visible, because HideDisplay(false) then clears m_visible without storing
    // it; the next start restores the state from before Terminate.
    IgnoringFailure([this] { SaveVisibleFlag(m_visible); });
    IgnoringFailure([this] { HideDisplay(false); });
    if (m_window) {
        // Unloading runs FormClosing, which stores Position and forgets the window.
        IgnoringFailure([this] { m_window->Unload(); });
    }
    // Reset again in case the unload failed or did not reach FormClosing.
    m_window.reset();
    m_context.reset();
    m_coreData.reset();
}

void StatusMonitor::ClearErrors()
{
    if (!m_context)
        throw Error(err::kObjectNotSet, "StatusMonitor.ClearErrors", "The host context is released");
    // Posts a fixed command text through CommandPostPriority; error 91 once the context is
    // released.
    m_context->CommandPostPriority("%&C");
}

void StatusMonitor::AbortPart()
{
    if (!m_context)
        throw Error(err::kObjectNotSet, "StatusMonitor.AbortPart", "The host context is released");
    // Calls the context's AgentAbort; error 91 once the context is released.
    m_context->AgentAbort();
}

void RegisterStatusMonitor()
{
    ComponentRegistry::Instance().Register(kStatusMonitorProgId, [] { return std::make_shared<StatusMonitor>(); });
}

} // namespace zel

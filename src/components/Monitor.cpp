/*
 * Implements the monitor component a host drives through Initialize, ProcessEvent, ProcessMessage
 * and Terminate. Initialize connects the inspection data through the host and reads station,
 * monitor and per-user layout settings from the registry. It then builds the CommonMonitor
 * controller and its window, starts publishing and registers for program and report events.
 * Program events open and close a run (m_running, m_slideShowFile), and report events are acted on
 * only inside a run. Display changes and errors go back to the host as events posted through the
 * context, and Visible and Position are written under the user's layout key.
 */
#include "components/Monitor.h"
#include "components/HostMessages.h"

#include "monitor/CommonMonitor.h"
#include "publish/MonitorPublisher.h"

#include "controls/WidgetMessageBox.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/RegEntry.h"
#include "platform/TextUtil.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"
#include "view/StatusColors.h"

#include <algorithm>
#include <cctype>

namespace zel {

namespace {

// Resource string id of the history title used when the station leaves HistoryTitle empty.
constexpr int32_t kMainHistoryTitle = 30175;
constexpr const char* kEventSource = "Monitor.ProcessEvent";

// Returns an owned copy of the trimmed text, so callers may pass temporaries such as a ToText()
// result.
std::string Trimmed(std::string_view text)
{
    return std::string(TrimSpaces(text));
}

} // namespace

Monitor::Monitor() = default;

// A controller left by Initialize is terminated here, including one built before a later step of
// Initialize failed.
Monitor::~Monitor()
{
    if (m_controller)
        Terminate();
}

bool Monitor::Initialize(const std::string& sMonitorInfVal, std::shared_ptr<HostContext> objCtx)
{
    // Context and key are stored before the try, so the error path can still post through
    // m_context before releasing it.
    m_context = std::move(objCtx);
    m_monitorKey = sMonitorInfVal;
    try {
        // Cleared first, so a repeated Initialize starts outside any run.
        m_running = false;
        // A data component that refuses the handles gives false without any error being posted,
        // and m_context stays held.
        if (!host::OpenOnHost(m_context.get(), "Monitor.Initialize", m_machineKey, m_coreData))
            return false;

        RegEntry registry;
        registry.OpenKey(kStationKey);
        const std::string historyDirectory = registry.GetString("HistoryDirectory");
        std::string historyTitle = registry.GetString("HistoryTitle");
        if (historyTitle.empty())
            historyTitle = GetResString(kMainHistoryTitle);
        // First field of SampleSize with default 0; values below 2, negatives included, become 0.
        int16_t sampleSize = GetIntegerField(registry.GetString("SampleSize"), 0, 0);
        if (sampleSize < 2)
            sampleSize = 0;

        // The same RegEntry moves from the station key to the monitor's own key, so Name,
        // FullScreen and the colours come from there.
        registry.OpenKey(m_monitorKey);
        const std::string name = registry.GetString("Name");
        const bool fullScreen = registry.GetBoolean("FullScreen");
        const StatusColors colors = ReadStatusColors(registry);

        // Layout is per user, e.g. a UserKey of U gives U\Layout\ZELMonitor; CreateKey ensures it
        // exists before Position and Visible are read.
        m_layoutKey = m_context->UserKey() + "\\Layout\\ZELMonitor";
        registry.CreateKey(m_layoutKey);
        const std::string position = registry.GetString("Position");
        // Position is read as left|top|width|height, the form FormClosing writes; each missing
        // field takes the default given here.
        m_left = GetIntegerField(position, 0, 0);
        m_top = GetIntegerField(position, 1, 6165);
        m_width = GetIntegerField(position, 2, 3900);
        m_height = GetIntegerField(position, 3, 2835);
        // Visible defaults to 0, so a monitor without a stored flag starts hidden.
        m_visible = GetIntegerField(registry.GetString("Visible"), 0, 0) != 0;

        // The controller is made only after every registry read has succeeded, so a failed read
        // leaves m_controller null.
        m_controller = std::make_shared<CommonMonitor>();
        m_controller->Initialize(*this, m_monitorKey, name, historyDirectory, historyTitle, sampleSize, m_left,
                                 m_top, m_width, m_height, fullScreen);
        m_controller->Settings(name, colors.ok, colors.empty, colors.warning, colors.error);
        if (SlideView* view = m_controller->View())
            view->SetIconScale(IconScale::FromStation());
        // Publishing failures are reported inside StartPublishing and do not end Initialize.
        StartPublishing(colors);
        // Registers for report and program events under this monitor's key; ProcessEvent acts on
        // only these two.
        m_context->MonitorRegisterEvents(m_monitorKey,
                                         {HostCode(MonitorEvent::Report), HostCode(MonitorEvent::Program)});
        if (m_visible)
            ShowMonitor();
        return true;
    } catch (const Error& error) {
        SignalError(error.Number(), error.Source(), error.Description());
    } catch (const std::exception& error) {
        SignalError(err::kInternalError, "Monitor.Initialize", error.what());
    }
    // After any failure the context is released, so later PostDisplayState calls raise error 91
    // and SignalError posts nothing.
    m_context.reset();
    return false;
}

void Monitor::StartPublishing(const StatusColors& colors)
{
    // Only Error is caught here; any other exception reaches Initialize's std::exception handler.
    try {
        m_publisher = MonitorPublisher::FromSettings(*m_controller, m_monitorKey, colors);
    } catch (const Error& error) {
        SignalError(error.Number(), error.Source(), error.Description());
    }
}

void Monitor::ShowMonitor()
{
    // Without its controller (before Initialize, after Terminate) there is
    // no window to show, and the Visible the operator left must stay stored.
    if (!m_controller)
        return;
    // Each step runs under IgnoringFailure, so one failing controller call does not stop the later
    // ones.
    bool wasVisible = false;
    IgnoringFailure([&] { wasVisible = Controlling("Monitor.ShowMonitor").Visible(); });
    // Already visible: only ShowDisplay is repeated, with no display-state event and no write of
    // Visible.
    if (wasVisible) {
        IgnoringFailure([&] { Controlling("Monitor.ShowMonitor").ShowDisplay(); });
        return;
    }
    IgnoringFailure([&] { Controlling("Monitor.ShowMonitor").SetVisible(true); });
    IgnoringFailure([&] { Controlling("Monitor.ShowMonitor").ShowDisplay(); });
    // m_visible is set even when the controller calls above failed.
    m_visible = true;
    IgnoringFailure([&] { PostDisplayState(HostCode(DisplayState::Shown)); });
    IgnoringFailure([&] { SaveVisibleFlag(true); });
}

void Monitor::HideDisplay(bool bSaveVisible)
{
    // Unlike ShowMonitor, hiding without a controller raises error 91; ProcessMessage and
    // Terminate call it under IgnoringFailure.
    if (!m_controller)
        throw Error(err::kObjectNotSet, "Monitor.HideDisplay", "The monitor has no window");
    m_controller->SetVisible(false);
    m_visible = false;
    PostDisplayState(HostCode(DisplayState::Hidden));
    if (bSaveVisible)
        SaveVisibleFlag(false);
}

void Monitor::SaveVisibleFlag(bool b)
{
    // Writes the text "1" or "0", which Initialize reads back as an integer field.
    RegEntry registry;
    registry.OpenKey(m_layoutKey);
    registry.SetString("Visible", b ? "1" : "0");
}

void Monitor::ShowShell()
{
    PostDisplayState(HostCode(DisplayState::ShowShell));
}

// Posts the display-state event with data [code, monitor key]; raises error 91 once Terminate or a
// failed Initialize has released the context.
void Monitor::PostDisplayState(int16_t code)
{
    if (!m_context)
        throw Error(err::kObjectNotSet, "Monitor", "The host context is released");
    m_context->MonitorEventPost(HostCode(HostEvent::DisplayState), {Variant(code), Variant(m_monitorKey)});
}

void Monitor::SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg)
{
    // Posting is guarded, so reporting an error never raises, and nothing is posted once the
    // context is gone.
    IgnoringFailure([&] {
        if (m_context)
            m_context->MonitorEventPost(HostCode(HostEvent::Error),
                                        {Variant(nError), Variant(sSource), Variant(sMsg), Variant()});
    });
}

void Monitor::FormClosing(int16_t nLeft, int16_t nTop, int16_t nWidth, int16_t nHeight)
{
    // The rectangle is kept in the members even when the registry write below fails.
    m_left = nLeft;
    m_top = nTop;
    m_width = nWidth;
    m_height = nHeight;
    IgnoringFailure([&] {
        RegEntry registry;
        registry.OpenKey(m_layoutKey);
        // Written as left|top|width|height, e.g. "0|6165|3900|2835" for the defaults, the layout
        // Initialize parses.
        registry.SetString("Position", std::to_string(nLeft) + "|" + std::to_string(nTop) + "|" +
                                           std::to_string(nWidth) + "|" + std::to_string(nHeight));
    });
    // The window unloads only while the controller terminates, and Terminate
    // releases the controller once that has finished.
}

void Monitor::ProcessEvent(int16_t iEvent, const Variant& vData)
{
    // Errors from either handler go to the error box under this source; other event codes are
    // ignored.
    ShowingFailure(kEventSource, [&] {
        const auto event = static_cast<MonitorEvent>(iEvent);
        if (event == MonitorEvent::Program)
            ProgramEvent(vData);
        else if (event == MonitorEvent::Report)
            ReportEvent(vData);
    });
}

void Monitor::ProgramEvent(const Variant& vData)
{
    // Element 0 holds the program status code; a missing element raises error 9.
    const auto code = static_cast<ProgramStatus>(host::EventElement(vData, 0, kEventSource).ToInt16());
    if (code == ProgramStatus::Start) {
        // Element 2 names the program's settings file; a blank name leaves the event unhandled and
        // no run starts.
        const std::string settingsFile = Trimmed(host::EventElement(vData, 2, kEventSource).ToText());
        if (settingsFile.empty())
            return;
        CommonMonitor& controller = Controlling(kEventSource);
        // The slide show file is the trimmed File entry of the settings file's SlideShow section,
        // kept so restarts within the run can reuse it.
        m_slideShowFile = Trimmed(ReadIniString(settingsFile, "SlideShow", "File"));
        controller.ShowStart(m_slideShowFile);
        m_running = true;
        // Starting a run always shows the window, even when the operator had hidden it.
        ShowMonitor();
    } else if ((code == ProgramStatus::End || code == ProgramStatus::Abort) && m_running) {
        if (code == ProgramStatus::End)
            Controlling(kEventSource).ShowEnd();
        else
            Controlling(kEventSource).ShowAbort();
        m_running = false;
        m_slideShowFile.clear();
    }
}

void Monitor::ReportEvent(const Variant& vData)
{
    if (!m_running)
        return;
    // Only the first two characters decide the kind, compared after upper-casing, e.g. "rp12"
    // gives "RP"; shorter text yields what there is.
    std::string kind = host::EventElement(vData, 0, kEventSource).ToText().substr(0, 2);
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (kind == kReportRestart) {
        CommonMonitor& controller = Controlling(kEventSource);
        // A restart ends the current show and starts the same slide show file again, staying in
        // the run.
        controller.ShowEnd();
        controller.ShowStart(m_slideShowFile);
    } else if (kind == kReportFeature) {
        CommonMonitor& controller = Controlling(kEventSource);
        // The report format and contents come from the inspection data; error 91 if it has been
        // released.
        if (!m_coreData)
            throw Error(err::kObjectNotSet, kEventSource, "Object variable not set: inspection data");
        controller.UpdateReport(m_coreData->ReportFormat(), *m_coreData);
    }
}

CommonMonitor& Monitor::Controlling(const char* source) const
{
    if (!m_controller)
        throw Error(err::kObjectNotSet, source, "Object variable not set: the monitor is not initialised");
    return *m_controller;
}

void Monitor::ProcessMessage(int16_t iEvent, const Variant&)
{
    // Visibility counts as false without a controller, so Toggle then tries to show, which returns
    // at once; all failures are dropped.
    IgnoringFailure([&] {
        host::HandleShowHideMessage(
            iEvent, m_controller && m_controller->Visible(), [this] { ShowMonitor(); },
            [this](bool bSaveVisible) { HideDisplay(bSaveVisible); });
    });
}

void Monitor::Terminate()
{
    // Visible stays as stored, so the next start shows the window as the operator left it.
    IgnoringFailure([&] { HideDisplay(false); });
    IgnoringFailure([&] {
        if (m_controller)
            m_controller->Terminate();
    });
    m_publisher.reset();  // it said goodbye while the controller terminated
    // The context and data are released only after the controller has terminated, because the hide
    // above still posts through the context.
    m_controller.reset();
    m_context.reset();
    m_coreData.reset();
}

void RegisterMonitorComponents()
{
    // The widget message box is installed together with the monitor's registration, before any
    // monitor can be created.
    InstallWidgetMessageBox();
    ComponentRegistry::Instance().Register(kMonitorProgId, [] { return std::make_shared<Monitor>(); });
}

} // namespace zel

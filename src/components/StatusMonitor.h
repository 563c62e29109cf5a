// The status monitor a host creates as "ZELMonitor.StatusMonitor": one small
// window with the machine status, the running part program's name, its start
// and elapsed time, and buttons to abort the part and clear the machine's
// errors. It follows the host's program events and show/hide messages and
// keeps its window position and visibility in the operator's layout key.
#pragma once

#include "components/StatusMonitorClock.h"
#include "components/StatusWindowOwner.h"

#include "controls/WindowPtr.h"

#include "document/InspectionData.h"
#include "hostapi/HostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class frmStatusMonitor;

inline constexpr const char* kStatusMonitorProgId = "ZELMonitor.StatusMonitor";

class StatusMonitor : public Component, private StatusWindowOwner {
public:
    // The clock the window's timer reads; the system clock unless a test or
    // a scenario hands its own.
    explicit StatusMonitor(std::shared_ptr<const StatusMonitorClock> clock = nullptr);
    ~StatusMonitor() override;
    StatusMonitor(const StatusMonitor&) = delete;
    StatusMonitor& operator=(const StatusMonitor&) = delete;

    // Reads the caption and the layout, registers for event 2 and loads the
    // window, showing it when Visible says so. An inspection data component
    // that refuses to initialise returns false silently; any error is shown
    // in a message box with its description and false returned.
    bool Initialize(const std::string& sMonitorInfVal, std::shared_ptr<HostContext> objCtx);

    // Event 8 [4, key]: asks the host to show its shell. Raises when the
    // context is gone.
    void ShowShell();
    // Writes Visible "1" or "0" in the layout key; raises when it cannot.
    void SaveVisibleFlag(bool b);
    // The window unloads: stores left and top as Position and forgets the
    // window. Nothing without a window; errors are ignored.
    void FormClosing(int16_t nLeft, int16_t nTop, int16_t nWidth, int16_t nHeight) override;
    // Hides the window, posts event 8 [3, key] and, when asked, stores
    // Visible "0". Nothing without a window; raises when posting fails.
    void HideDisplay(bool bSaveVisible) override;
    HostContext* Context() const { return m_context.get(); }

    // Event 2: program start [0, _, settings file], end [1], abort [2]; other
    // events are ignored, and so are errors.
    void ProcessEvent(int16_t iEvent, const Variant& vData);
    // 1 show, 2 hide (storing Visible "0"), 3 toggle; errors are ignored.
    void ProcessMessage(int16_t iEvent, const Variant& vData);
    // Stores the visible flag, hides without storing, unloads the window
    // (which stores Position) and releases everything. Errors are ignored.
    void Terminate();

    // The host's CommandPostPriority "%&C" and AgentAbort; a failing host
    // call reaches the caller.
    void ClearErrors() override;
    void AbortPart() override;

    // The loaded window; null before Initialize and once it has unloaded.
    frmStatusMonitor* Window() const { return m_window.get(); }
    bool VisibleFlag() const { return m_visible; }
    const std::string& MonitorKey() const { return m_monitorKey; }
    const std::string& LayoutKey() const { return m_layoutKey; }

private:
    void ShowStatusMonitor();
    void ProgramEvent(const Variant& vData);
    void CreateWindow();
    void PostDisplayState(int16_t code);

    std::shared_ptr<const StatusMonitorClock> m_clock;
    std::shared_ptr<HostContext> m_context;
    std::shared_ptr<InspectionData> m_coreData;
    WindowPtr<frmStatusMonitor> m_window;
    std::string m_monitorKey;
    std::string m_machineKey;
    std::string m_caption;
    std::string m_layoutKey;
    int16_t m_left = 0;
    int16_t m_top = 0;
    bool m_visible = false;
};

// Registers "ZELMonitor.StatusMonitor" with the component registry.
void RegisterStatusMonitor();

} // namespace zel

// The monitor component a host creates as "ZELMonitor.Monitor": reads its
// settings, owns the controller and the inspection data component, turns
// the host's program and report events into the run lifecycle, and tells the
// host about display changes and errors through the context.
#pragma once

#include "monitor/MonitorOwner.h"

#include "document/InspectionData.h"
#include "hostapi/HostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class CommonMonitor;
class MonitorPublisher;
struct StatusColors;

inline constexpr const char* kMonitorProgId = "ZELMonitor.Monitor";

class Monitor : public Component, public MonitorOwner {
public:
    Monitor();
    ~Monitor() override;
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    // Reads the settings, creates the controller and its window and registers
    // for events 11 and 2. Any error is posted to the host as event 9, the
    // context is released and false returned; an inspection data component
    // that refuses to initialise returns false silently.
    bool Initialize(const std::string& sMonitorInfVal, std::shared_ptr<HostContext> objCtx);

    // Shows the window (posting event 8 [2] when it was hidden) or brings it forward.
    void ShowMonitor();
    // Hides the window and posts event 8 [3], even when it was hidden already.
    void HideDisplay(bool bSaveVisible) override;
    void SaveVisibleFlag(bool b);
    void ShowShell() override;
    // Posts event 9 [number, source, message, empty]; never raises.
    void SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg) override;
    // The window is being unloaded: stores its rectangle as Position.
    void FormClosing(int16_t nLeft, int16_t nTop, int16_t nWidth, int16_t nHeight) override;

    // 2: program start [0, _, settings file], end [1], abort [2];
    // 11: report ("RP...") or restart ("KR..."). Errors go to the error box.
    void ProcessEvent(int16_t iEvent, const Variant& vData);
    // 1 show, 2 hide (storing Visible = 0), 3 toggle; errors are ignored.
    void ProcessMessage(int16_t iEvent, const Variant& vData);
    // Hides without storing Visible, ends the controller, releases everything.
    void Terminate();

    HostContext* Context() const override { return m_context.get(); }
    // The controller, while initialised.
    CommonMonitor* Controller() const { return m_controller.get(); }
    bool Running() const { return m_running; }
    const std::string& MonitorKey() const { return m_monitorKey; }
    const std::string& LayoutKey() const { return m_layoutKey; }

private:
    void ProgramEvent(const Variant& vData);
    void ReportEvent(const Variant& vData);
    void PostDisplayState(int16_t code);
    // Publishes the monitor when the station names a broker; settings that
    // cannot be used are told as event 9 and the monitor goes on without.
    void StartPublishing(const StatusColors& colors);
    // The controller; error 91 from `source` before Initialize and after
    // Terminate, when there is none.
    CommonMonitor& Controlling(const char* source) const;

    std::shared_ptr<HostContext> m_context;
    std::shared_ptr<InspectionData> m_coreData;
    std::shared_ptr<CommonMonitor> m_controller;
    std::unique_ptr<MonitorPublisher> m_publisher;
    std::string m_monitorKey;
    std::string m_machineKey;
    std::string m_layoutKey;
    std::string m_slideShowFile;
    bool m_running = false;
    bool m_visible = false;
    int16_t m_left = 0;
    int16_t m_top = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
};

// Registers "ZELMonitor.Monitor" with the component registry.
void RegisterMonitorComponents();

} // namespace zel

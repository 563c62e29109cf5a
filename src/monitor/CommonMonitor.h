// The controller behind one monitor: it owns the monitor window, the slide
// view on its slide area, the documents it shows (the active run, a past
// run, the average) and the history folders. It follows each run from start
// to end or abort, dispatches reports into the document, files finished runs
// into the history, lays the window out and carries out the toolbar's commands.
#pragma once

#include "monitor/DiagnosticBoxes.h"
#include "monitor/DisplayPrinter.h"
#include "monitor/HistoryWindows.h"
#include "monitor/MonitorObserver.h"
#include "monitor/MonitorWindowOwner.h"
#include "monitor/ScreenRes.h"
#include "monitor/SiblingMonitors.h"
#include "monitor/SnapshotCache.h"

#include "controls/WindowPtr.h"
#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "history/ZELHistoryCollection.h"
#include "view/SlideView.h"
#include "view/StatusColors.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace zel {

class InspectionData;
class MonitorOwner;
class MonitorWindow;
class PictureBox;
class RunReportQueue;
class TrendFollower;
class ZELHistory;
class ZELHistoryLog;

// Shared ownership keeps the controller alive while a command that opened a
// modal window runs, even if the monitor terminates meanwhile. Its window
// knows it only as the window's MonitorWindowOwner.
class CommonMonitor : public std::enable_shared_from_this<CommonMonitor>, private MonitorWindowOwner {
public:
    // Colours the controller uses besides the status colours.
    static constexpr int32_t kNeutralColor = 196 + 196 * 256 + 196 * 65536;
    static constexpr int32_t kWhite = 16777215;
    // The average status while there is no average.
    static constexpr int16_t kNoAverage = 4;

    CommonMonitor();
    ~CommonMonitor() override;
    CommonMonitor(const CommonMonitor&) = delete;
    CommonMonitor& operator=(const CommonMonitor&) = delete;

    // Builds the placeholder show, the history folders and the window (hidden,
    // laid out once), and the slide view. Errors reach the caller.
    void Initialize(MonitorOwner& obj, const std::string& sKey, const std::string& sName, const std::string& sDir,
                    const std::string& sTitle, int16_t nSize, int16_t nLeft, int16_t nTop, int16_t nWidth,
                    int16_t nHeight, bool bIsFullScreen);
    // New status colours for the view, the window fitted to the screen.
    void Settings(const std::string& sName, int32_t lOK, int32_t lEmpty, int32_t lWarning, int32_t lError);

    bool Visible() const;
    void SetVisible(bool visible);
    // Brings the window to the front without keeping it on top.
    void ShowDisplay();
    // The user closed the window: the monitor hides it. False without a monitor.
    bool HideMonitor() override;

    // The run lifecycle. ShowStart reports a failing step in the error box and
    // goes on without slides; the others let errors reach the caller.
    void ShowStart(const std::string& sFile);
    void ShowEnd();
    void ShowAbort();
    // A report event: sCmd is the report format ("ANPD:CD").
    void UpdateReport(const std::string& sCmd, InspectionData& objCore);
    void Terminate();

    // Followers of the monitor's runs and views; an observer removes itself
    // before it goes, or is dropped when the monitor terminates.
    void AddObserver(MonitorObserver& observer);
    void RemoveObserver(MonitorObserver& observer);

    // Window events and layout (twips).
    void FormLoad() override;
    void FormResize() override;
    void FormUnload() override;
    void MainResize() override;
    void TitleResize() override;
    void ActiveResize() override;
    void ToolbarResize() override;
    void SetButtons();
    void SetLabels();
    void TitlePaint(QPainter& painter) override;
    void ActivePaint(QPainter& painter) override;
    void TitleClick() override;
    PictureBox* CreateIcon() override;
    // The operator pressed an icon of the slide on screen.
    void IconPressed(const Icon& icon) override;
    SlideView* View() { return m_slideView.get(); }

    // Toolbar commands by name ("Previous", "Next", "Jump", "Menu", ...); any
    // error ends the command silently.
    void ButtonClick(const std::string& sKey) override;
    // Puts the shown document's slide on screen and sets the navigation buttons.
    void DisplaySlide();
    // Finds the sibling monitor with the ProgID; with bPost asks it to show itself.
    bool FindSiblingMonitor(const std::string& sProgId, bool bPost);
    // Lets the operator pick a history folder and a past run, or the active run.
    void HistoryCommand();
    // The open history windows, while the history command runs.
    FormHistorys* HistoryFolderWindow() const { return m_historyFolderWindow; }
    FormHistory* HistoryRecordWindow() const { return m_historyRecordWindow; }

    // View modes and the header.
    void ViewActive() override;
    void ViewHistoryLog(const std::shared_ptr<ZELHistoryLog>& record);
    void EnterAverageView();
    void AverageCommand();
    // The average over the newest records of the current history; false (and
    // average status 4) when there is none. Errors are shown, not raised.
    bool ComputeAverage();
    void RefreshHeader();

    // State, for the component and for tests.
    MonitorWindow* Window() const { return m_window.get(); }
    const ScreenRes* Metrics() const { return m_screenRes.get(); }
    SlideShow* ActiveShow() const { return m_activeShow.get(); }
    // The document on screen: the active, the average or the past run's show.
    SlideShow* ShownDocument() const;
    ZELHistory* CurrentHistory() const { return m_currentHistory.get(); }
    bool HistoryAvailable() const { return m_historyAvailable; }
    bool AverageAvailable() const { return m_averageAvailable; }
    bool ShowLoaded() const { return m_showLoaded; }
    bool RunFinished() const { return m_runFinished; }
    int16_t RunWorstStatus() const { return m_runWorstStatus; }
    int16_t AverageStatus() const { return m_averageStatus; }
    const std::string& StatusText() const { return m_statusText; }
    double RunTime() const { return m_runTime; }
    bool ActiveView() const { return m_activeView; }
    bool AverageView() const { return m_averageView; }
    int32_t StatusColor(int16_t status) const;

private:
    void BuildPlaceholderShow();
    void ClearShow();
    // Terminates and drops a show, taking its slide off the view first.
    void DropShow(std::unique_ptr<SlideShow>& show);
    void PostRunOutcome();
    // The record filed, or null when the history did not take the run.
    std::shared_ptr<ZELHistoryLog> FileRun(int16_t tolerance);
    void TellObservers(const std::function<void(MonitorObserver&)>& call);
    // The trend window on a pressed icon, when the station's TrendRuns asks for one.
    void FollowTrends(MonitorWindow& window);
    // The PDF of the filed run, when the station asks for one (ReportDirectory).
    void ReportFiledRun(const ZELHistoryLog& record);
    void ShowActiveHeader();
    void ShowAverageHeader();
    void ShowLogHeader();
    void SetAverageButton();
    // Puts the show on the slide at position, or on its first slide when there is none there.
    static void MoveToPosition(SlideShow& show, int16_t position);
    void SetPanelColors();
    void RunCommand(const std::string& sKey);
    bool NoShow() const { return m_activeView && !m_showLoaded; }
    // The one rule for cmdJump: a slide further on is out of tolerance in
    // the document on screen, and there is a show to move in.
    bool JumpAvailable(const SlideShow* shown) const;
    void SetNavigationButtons();
    void SetBusyCursor(bool busy);
    std::string QuotedName(const std::string& name) const;

    MonitorOwner* m_monitor = nullptr;
    std::vector<MonitorObserver*> m_observers;
    SnapshotCache m_snapshots;  // of the folder the last average came from; outlives m_trend, which reads it too
    std::string m_snapshotsFolder;
    WindowPtr<MonitorWindow> m_window;
    std::unique_ptr<TrendFollower> m_trend;  // after the window: goes first, with its window
    std::unique_ptr<SlideShow> m_activeShow;
    std::unique_ptr<SlideShow> m_historyShow;
    std::unique_ptr<SlideShow> m_averageShow;
    std::unique_ptr<SlideView> m_slideView;
    std::unique_ptr<ScreenRes> m_screenRes;
    std::unique_ptr<ZELHistoryCollection> m_historyCollection;
    std::shared_ptr<ZELHistory> m_currentHistory;
    std::shared_ptr<ZELHistoryLog> m_viewedRecord;
    SiblingMonitors m_siblings;
    DisplayPrinter m_printer;
    QPointer<FormHistorys> m_historyFolderWindow;
    QPointer<FormHistory> m_historyRecordWindow;
    int m_commandDepth = 0;  // toolbar commands running, nested in modal windows

    std::string m_monitorKey;
    std::string m_name;
    std::string m_historyDirectory;
    std::string m_historyTitle;
    std::string m_activeHistoryDirectory;
    std::string m_activeHistoryTitle;
    int16_t m_sampleSize = 0;
    int16_t m_left = 0;
    int16_t m_top = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    bool m_fullScreen = false;

    StatusColors m_colors;

    bool m_activeView = true;
    bool m_averageView = false;
    int16_t m_runWorstStatus = 0;
    bool m_runFinished = true;
    double m_runTime = 0;  // date and time, days since 1899-12-30
    std::string m_statusText;
    bool m_showLoaded = false;
    bool m_historyAvailable = false;
    bool m_averageAvailable = false;
    bool m_reportMonitorAvailable = false;
    int16_t m_averageStatus = kNoAverage;
    bool m_terminating = false;
    bool m_loaded = false;
    DiagnosticBoxes m_boxes;  // what the documents and folders report, shown to the operator
    std::unique_ptr<RunReportQueue> m_reports;  // once the station asks for run reports; reports to m_boxes
    double m_averageFirstTime = 0;
    double m_averageLastTime = 0;
};

} // namespace zel

// The controller's construction, settings, run lifecycle, report dispatch
// and teardown.
#include "monitor/CommonMonitor.h"

#include "monitor/HistoryWindows.h"
#include "monitor/MonitorOwner.h"
#include "monitor/MonitorWindow.h"
#include "monitor/TrendFollower.h"

#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/PictureBox.h"
#include "controls/PictureBoxArray.h"
#include "history/LocalClock.h"
#include "history/ZELHistory.h"
#include "hostapi/HostContext.h"
#include "platform/Error.h"
#include "platform/Guards.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"
#include "report/HistoryRuns.h"
#include "report/RunReportQueue.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace zel {

namespace {

// Resource strings of the run's status text.
constexpr int32_t kStatusRunning = 30107;
// End-of-run texts are offsets from this id. ShowEnd adds the worst status 0 to 3, so worst status
// 2 reads resource 30110.
constexpr int32_t kStatusNotEvaluated = 30108;
constexpr int32_t kStatusAborted = 30112;
constexpr int32_t kPlaceholderShowName = 30115;

// Greys a toolbar button out and, with hide, also takes it off the toolbar.
void Disable(CommandButton* button, bool hide)
{
    button->setEnabled(false);
    if (hide)
        button->hide();
}

} // namespace

CommonMonitor::CommonMonitor() = default;

// Terminate runs here too, so observers hear MonitorEnding even when the last shared owner lets go
// without an explicit Terminate.
CommonMonitor::~CommonMonitor()
{
    Terminate();
}

// Order matters here. The placeholder show and history folders exist before the window loads. The
// window is loaded and laid out before the slide view is attached to its slide area, and the trend
// follower comes last.
void CommonMonitor::Initialize(MonitorOwner& obj, const std::string& sKey, const std::string& sName,
                               const std::string& sDir, const std::string& sTitle, int16_t nSize, int16_t nLeft,
                               int16_t nTop, int16_t nWidth, int16_t nHeight, bool bIsFullScreen)
{
    m_monitor = &obj;
    m_left = nLeft;
    m_top = nTop;
    m_width = nWidth;
    m_height = nHeight;
    m_monitorKey = sKey;
    m_name = sName;
    m_fullScreen = bIsFullScreen;
    m_historyDirectory = sDir;
    m_historyTitle = sTitle;
    m_sampleSize = nSize;
    m_terminating = false;

    // Default status colours until Settings supplies the station's.
    m_colors = StatusColors();

    BuildPlaceholderShow();

    m_activeView = true;
    m_averageView = false;
    m_runWorstStatus = 0;
    m_averageStatus = kNoAverage;
    m_runFinished = true;
    m_statusText = GetResString(kStatusNotEvaluated);
    m_showLoaded = false;

    m_historyCollection = std::make_unique<ZELHistoryCollection>();
    // History counts as available only when the collection could be set up; Item(1) then becomes
    // the current history.
    m_historyAvailable = m_historyCollection->Initialize(*m_monitor, m_boxes);
    if (m_historyAvailable)
        m_currentHistory = m_historyCollection->Item(1);

    // The full-screen flag picks the window class; both are used only through MonitorWindow.
    if (bIsFullScreen)
        m_window = WindowPtr<MonitorWindow>(std::make_unique<frmZELMonitor>());
    else
        m_window = WindowPtr<MonitorWindow>(std::make_unique<frmMonitor>());
    // Connected before Load, so the window has its owner when it starts loading.
    m_window->Connect(*this);
    m_window->Load();

    MonitorWindow& window = *m_window;
    window.cmdHistory->setEnabled(m_historyAvailable);
    window.cmdHistory->setVisible(m_historyAvailable);
    // Averaging needs a history and a non-zero sample size. The button can show but starts
    // disabled.
    m_averageAvailable = m_historyAvailable && m_sampleSize != 0;
    window.cmdAverage->setEnabled(false);
    window.cmdAverage->setVisible(m_averageAvailable);

    // Each sibling lookup only asks (bPost false); a button whose sibling monitor is absent is
    // disabled and hidden.
    if (!FindSiblingMonitor(kPromptMonitorProgId, false))
        Disable(window.cmdPrompt, true);
    // Only the report sibling's presence is kept in a field.
    m_reportMonitorAvailable = FindSiblingMonitor(kReportMonitorProgId, false);
    if (!m_reportMonitorAvailable)
        Disable(window.cmdReport, true);
    if (!FindSiblingMonitor(kStatusMonitorProgId, false))
        Disable(window.cmdStatus, true);
    if (!FindSiblingMonitor(kRealTimeStatsProgId, false))
        Disable(window.cmdRealTimeStats, true);

    SetButtons();

    // Created and laid out once, off the screen, and hidden until the monitor shows it.
    window.setAttribute(Qt::WA_DontShowOnScreen, true);
    // While WA_DontShowOnScreen is set, ShowWindow does its show-time layout without the window
    // appearing. The window is then hidden and the attribute cleared, so a later show is real.
    window.ShowWindow();
    window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, false);

    // Needs the laid-out window's slide area and image lists. It starts locked and uses the
    // station's status display.
    m_slideView = std::make_unique<SlideView>();
    m_slideView->Initialize(window, *window.picSlideView, window.imlSymbols, window.ilTypes);
    m_slideView->SetLocked(true);
    m_slideView->SetDisplay(StationStatusDisplay());
    m_printer.LoadPrinterSettings();
    FollowTrends(window);
}

// The old follower is unregistered before it is destroyed, so TellObservers never reaches a freed
// observer.
void CommonMonitor::FollowTrends(MonitorWindow& window)
{
    if (m_trend)
        RemoveObserver(*m_trend);
    m_trend.reset();
    const int16_t runs = StationTrendRuns();
    // Zero or negative TrendRuns leaves no follower registered.
    if (runs <= 0)
        return;  // the press on an icon stays without effect
    // The lambdas read the current history and the status colours at each use, so a later Settings
    // or history change reaches the follower without a rebuild.
    m_trend = std::make_unique<TrendFollower>(
        window, runs, [this] { return m_currentHistory.get(); },
        [this] { return std::array{StatusColor(0), StatusColor(1), StatusColor(2), StatusColor(3)}; }, m_snapshots);
    AddObserver(*m_trend);
}

// One unnamed slide, moved onto, so there is a document with an active slide before any run
// starts.
void CommonMonitor::BuildPlaceholderShow()
{
    m_activeShow = std::make_unique<SlideShow>();
    m_activeShow->Initialize();
    m_activeShow->SetName(GetResString(kPlaceholderShowName));
    m_activeShow->Slides().Add().SetName("");
    m_activeShow->MoveNext();
}

void CommonMonitor::Settings(const std::string& sName, int32_t lOK, int32_t lEmpty, int32_t lWarning,
                             int32_t lError)
{
    m_name = sName;
    // StatusColors takes empty, OK, warning, error, while the arguments arrive as OK, empty,
    // warning, error.
    m_colors = {lEmpty, lOK, lWarning, lError};
    if (m_slideView) {
        m_slideView->SetColors(m_colors);
        m_slideView->ForceRepaint();
    }
    // Only a windowed monitor gets its stored rectangle applied again.
    if (m_window && !m_window->FullScreen())
        PlaceForm(*m_window, m_left, m_top, m_width, m_height);
    RefreshHeader();
}

bool CommonMonitor::Visible() const
{
    // False once the window has gone, e.g. after Terminate.
    return m_window && m_window->isVisible();
}

void CommonMonitor::SetVisible(bool visible)
{
    if (!m_window)
        return;
    if (visible)
        m_window->ShowWindow();
    else
        m_window->hide();
}

void CommonMonitor::ShowDisplay()
{
    IgnoringFailure([this] {
        // An open history window takes the activation instead, the record window before the folder
        // window; QPointer turns null once a window has closed.
        QWidget* historyWindow = m_historyRecordWindow ? static_cast<QWidget*>(m_historyRecordWindow.data())
                                                       : static_cast<QWidget*>(m_historyFolderWindow.data());
        if (historyWindow) {
            historyWindow->activateWindow();
            return;
        }
        // Offscreen there is no stacking order to change.
        if (!m_window || QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        // In front of the other windows without staying on top of them.
        m_window->raise();
        m_window->activateWindow();
    });
}

// Asks the owner to hide the display. Returns false once Terminate or FormUnload has cleared the
// owner.
bool CommonMonitor::HideMonitor()
{
    if (!m_monitor)
        return false;
    m_monitor->HideDisplay(true);
    return true;
}

// Every step runs under ShowingFailure. A failure marks the show unloaded, so loading is skipped
// and nothing is filed, but the run still starts and observers are told.
void CommonMonitor::ShowStart(const std::string& sFile)
{
    // A failing step is shown; the run goes on without slides and without a record.
    const auto step = [this](auto&& action) {
        if (!ShowingFailure("CommonMonitor.ShowStart", action))
            m_showLoaded = false;
    };
    // An empty file name means a run with no slides. m_showLoaded then stays false, and ShowEnd
    // files nothing.
    step([&] { m_showLoaded = !sFile.empty(); });
    step([&] {
        m_activeView = true;
        m_averageView = false;
        m_averageStatus = 0;
    });
    step([&] { ClearShow(); });
    bool created = false;
    step([&] {
        m_activeShow = std::make_unique<SlideShow>();  // the old one went with ClearShow
        created = m_activeShow->Initialize();
    });
    // Without a show there is nothing to load or draw. The start is abandoned here and observers
    // are not told.
    if (!created)
        return;
    step([&] {
        if (m_showLoaded) {
            m_activeShow->LoadFromFile(sFile, m_boxes);
            m_activeShow->MoveNext();
        }
    });
    step([&] {
        if (!m_historyAvailable)
            return;
        // The station's registry values override the monitor's own folder; an empty directory
        // falls back to the folder and title given at Initialize.
        RegEntry station;
        station.OpenKey(kStationKey);
        m_activeHistoryDirectory = station.GetString("ActiveHistoryDirectory");
        m_activeHistoryTitle = station.GetString("ActiveHistoryTitle");
        if (m_activeHistoryDirectory.empty()) {
            m_activeHistoryDirectory = m_historyDirectory;
            m_activeHistoryTitle = m_historyTitle;
        }
        // No match leaves the current history null. That disables the history button and stops
        // ShowEnd and ShowAbort from filing.
        m_currentHistory = m_historyCollection->FindHistory(m_activeHistoryDirectory, "");
        m_window->cmdHistory->setEnabled(m_currentHistory != nullptr);
    });
    step([&] {
        m_runTime = detail::CurrentLocalOleDate();
        m_runWorstStatus = 0;
        m_runFinished = false;
        m_statusText = GetResString(kStatusRunning);
    });
    // Drawing comes after the status text and run time are set, so the header shows the running
    // state.
    step([&] {
        DisplaySlide();
        RefreshHeader();
        MainResize();
    });
    if (m_activeShow)
        TellObservers([&](MonitorObserver& observer) { observer.RunStarted(*m_activeShow); });
}

void CommonMonitor::ShowEnd()
{
    // Worst tolerance of the document, or 0 without a show; the status text is chosen before
    // filing, so the record stores the final text.
    m_runWorstStatus = m_activeShow ? m_activeShow->WorstTolerance() : 0;
    m_runFinished = true;
    m_statusText = GetResString(kStatusNotEvaluated + m_runWorstStatus);
    PostRunOutcome();
    std::shared_ptr<ZELHistoryLog> record;
    if (m_showLoaded && m_currentHistory) {
        record = FileRun(m_runWorstStatus);
        // The average is recomputed only after a new record may have joined the history.
        ComputeAverage();
    }
    RefreshHeader();
    MainResize();
    if (m_activeShow)
        TellObservers([&](MonitorObserver& observer) {
            // The history is passed only with a filed record, so observers get both or neither.
            observer.RunEnded(*m_activeShow, m_runWorstStatus, record.get(), record ? m_currentHistory.get() : nullptr);
        });
}

void CommonMonitor::PostRunOutcome()
{
    // Worst status 1, 2, 3 are told as OK, warning, error; an empty run is not told.
    constexpr RunOutcome kOutcomes[] = {RunOutcome::Ok, RunOutcome::Warning, RunOutcome::Error};
    // Statuses 1 to 3 index kOutcomes from 0, e.g. worst status 2 posts Warning; 0 is never
    // posted.
    if (m_runWorstStatus < 1 || m_runWorstStatus > 3)
        return;
    // Posted only while an owner with a context exists.
    if (HostContext* context = m_monitor ? m_monitor->Context() : nullptr)
        context->MonitorEventPost(HostCode(HostEvent::RunOutcome),
                                  {Variant(HostCode(kOutcomes[m_runWorstStatus - 1]))});
}

void CommonMonitor::ShowAbort()
{
    m_runTime = detail::CurrentLocalOleDate();
    m_runWorstStatus = 0;
    m_runFinished = true;
    m_statusText = GetResString(kStatusAborted);
    RefreshHeader();
    MainResize();
    std::shared_ptr<ZELHistoryLog> record;
    // An aborted run is filed with tolerance 0 under the aborted text, and the average is left as
    // it was.
    if (m_showLoaded && m_currentHistory)
        record = FileRun(0);
    if (m_activeShow)
        TellObservers([&](MonitorObserver& observer) {
            observer.RunAborted(*m_activeShow, record.get(), record ? m_currentHistory.get() : nullptr);
        });
}

std::shared_ptr<ZELHistoryLog> CommonMonitor::FileRun(int16_t tolerance)
{
    // Callers reach this only with a current history. The folder is saved even when Append gives
    // no record, and only a record gets a PDF.
    auto record = m_currentHistory->HistoryLogs().Append(*m_activeShow, m_statusText, tolerance, m_boxes);
    m_currentHistory->SaveToFile(m_boxes);
    if (record)
        ReportFiledRun(*record);
    return record;
}

void CommonMonitor::ReportFiledRun(const ZELHistoryLog& record)
{
    // Opt-in: the station names a folder for the PDF of every filed run. It
    // is written once the run's end is on the screen, a page at a time.
    ShowingFailure("CommonMonitor.ReportFiledRun", [&] {
        RegEntry station;
        station.OpenKey(kStationKey);
        const std::string directory = station.GetString(kReportDirectoryValue);
        // No ReportDirectory value means no report; the queue is created on first use and reports
        // into the diagnostic boxes.
        if (directory.empty())
            return;
        if (!m_reports)
            m_reports = std::make_unique<RunReportQueue>(m_boxes);
        m_reports->Add(*m_activeShow, *m_currentHistory, record, directory, m_colors);
    });
}

void CommonMonitor::UpdateReport(const std::string& sCmd, InspectionData& objCore)
{
    const ReportFlags flags = DecodeReportFormat(sCmd);
    std::vector<const Icon*> changed;
    if (m_activeShow)
        m_activeShow->UpdateReport(objCore, flags.bRows, flags.bCols, m_observers.empty() ? nullptr : &changed);
    // Repainting and the jump button concern only the active run on screen. A past run or the
    // average on screen is left alone.
    if (m_activeView) {
        if (m_slideView)
            m_slideView->TestRepaint();
        if (m_window)
            m_window->cmdJump->setEnabled(JumpAvailable(m_activeShow.get()));
    }
    if (!changed.empty())
        TellObservers([&](MonitorObserver& observer) { observer.ValuesChanged(*m_activeShow, changed); });
}

void CommonMonitor::AddObserver(MonitorObserver& observer)
{
    // Adding twice keeps one entry, so a single RemoveObserver unregisters the observer.
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void CommonMonitor::RemoveObserver(MonitorObserver& observer)
{
    std::erase(m_observers, &observer);
}

void CommonMonitor::TellObservers(const std::function<void(MonitorObserver&)>& call)
{
    // A copy: an observer may remove itself (or another) while it is told.
    const std::vector<MonitorObserver*> observers = m_observers;
    // Each observer is checked against the live list before its call, so one removed by an earlier
    // observer is skipped; a failing observer does not stop the others.
    for (MonitorObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            IgnoringFailure([&] { call(*observer); });
}

void CommonMonitor::IconPressed(const Icon& icon)
{
    // No press is passed on while the active view has no loaded show or the shown document has no
    // slides.
    const SlideShow* shown = NoShow() ? nullptr : ShownDocument();
    if (!shown || shown->Slides().Count() == 0)
        return;
    const Slide& slide = shown->ActiveSlide();
    TellObservers([&](MonitorObserver& observer) { observer.IconPressed(*shown, slide, icon); });
}

void CommonMonitor::DropShow(std::unique_ptr<SlideShow>& show)
{
    if (!show)
        return;
    // The view lets go of a slide before the show that holds it goes.
    if (m_slideView && m_slideView->CurrentSlide()) {
        const Slide* shown = m_slideView->CurrentSlide();
        // Only a slide of this show is taken off; a view showing another document's slide keeps
        // it.
        for (const Slide& slide : show->Slides())
            if (&slide == shown) {
                m_slideView->SetSlide(nullptr);
                break;
            }
    }
    show->Terminate();
    show.reset();
}

void CommonMonitor::ClearShow()
{
    // Each step ignores failure, so focus returns to the window even if dropping the show fails.
    IgnoringFailure([this] { DropShow(m_activeShow); });
    IgnoringFailure([this] {
        if (m_window)
            m_window->setFocus();
    });
}

void CommonMonitor::Terminate()
{
    // Observers hear MonitorEnding first and are then forgotten. History windows and the window
    // unload before the owner pointer is cleared, and the view goes before the shows it draws.
    m_terminating = true;
    TellObservers([](MonitorObserver& observer) { observer.MonitorEnding(); });
    m_observers.clear();
    // An open history window closes from its own loop, as after Cancel.
    for (HistoryWindow* window : {static_cast<HistoryWindow*>(m_historyFolderWindow.data()),
                                  static_cast<HistoryWindow*>(m_historyRecordWindow.data())})
        IgnoringFailure([window] {
            if (window)
                window->AbortProcessing();
        });
    // Cleared after the abort requests, so ShowDisplay and the accessors stop returning them.
    m_historyFolderWindow = nullptr;
    m_historyRecordWindow = nullptr;
    IgnoringFailure([this] {
        if (m_window)
            m_window->Unload();
    });
    // From here HideMonitor returns false and sibling posting gets no context.
    m_monitor = nullptr;
    IgnoringFailure([this] {
        if (m_slideView)
            m_slideView->Terminate();
        m_slideView.reset();
    });
    for (auto* show : {&m_activeShow, &m_historyShow, &m_averageShow})
        IgnoringFailure([this, show] { DropShow(*show); });
    IgnoringFailure([this] {
        if (m_currentHistory)
            m_currentHistory->Terminate();
        m_currentHistory.reset();
    });
    m_viewedRecord.reset();
    // Reports still being written are finished: each is the record of a run.
    m_reports.reset();
    // A command still running came from one of the window's buttons: the
    // window then goes when that command has returned (ButtonClick).
    if (m_commandDepth == 0)
        m_window.reset();
}

void CommonMonitor::FormUnload()
{
    // The window's rectangle goes back to the owner in twips, rounded half to even and clamped to
    // int16; e.g. 40000.5 twips becomes 40000, stored as 32767.
    if (m_slideView)
        m_slideView->Terminate();
    if (m_monitor && m_window) {
        const TwipsRect rect = WindowRectTwips(*m_window);
        const auto toInt16 = [](double twips) {
            return static_cast<int16_t>(std::clamp<int32_t>(RoundHalfEven(twips), INT16_MIN, INT16_MAX));
        };
        m_monitor->FormClosing(toInt16(rect.left), toInt16(rect.top), toInt16(rect.width), toInt16(rect.height));
    }
    // Metrics, the view and the active show go with the window; the past-run and average shows
    // stay until Terminate.
    m_screenRes.reset();
    m_slideView.reset();
    DropShow(m_activeShow);
    m_monitor = nullptr;
}

SlideShow* CommonMonitor::ShownDocument() const
{
    // The active view wins over m_averageView; otherwise that flag picks the average, else the
    // past run.
    if (m_activeView)
        return m_activeShow.get();
    return m_averageView ? m_averageShow.get() : m_historyShow.get();
}

int32_t CommonMonitor::StatusColor(int16_t status) const
{
    // Statuses outside 0 to 3, such as kNoAverage 4, get kNeutralColor.
    return status >= 0 && status <= 3 ? m_colors.ForStatus(status) : kNeutralColor;
}

bool CommonMonitor::FindSiblingMonitor(const std::string& sProgId, bool bPost)
{
    // Posting also needs an owner: with bPost but no owner the lookup gets a null context.
    return m_siblings.Find(m_monitorKey, sProgId, bPost && m_monitor ? m_monitor->Context() : nullptr);
}

} // namespace zel

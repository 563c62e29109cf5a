// The three view modes (the active run, a past run, the average of the last
// runs), the header that describes each, and the average itself.
#include "monitor/CommonMonitor.h"

#include "monitor/MonitorWindow.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryLog.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Regional.h"
#include "platform/TextUtil.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zel {

namespace {

// String resource ids for the header captions. kStatusNotEvaluated is the base of a run of ids
// that is offset by an average status from 0 to 3.
constexpr int32_t kPlaceholderShowName = 30115;
constexpr int32_t kRunningSince = 30105;
constexpr int32_t kInspectedAt = 30106;
constexpr int32_t kStatusNotEvaluated = 30108;
constexpr int32_t kUntitledShow = 30167;
constexpr int32_t kHistoryOf = 30168;
constexpr int32_t kAverage = 30169;
constexpr int32_t kAverageOf = 30170;
constexpr int32_t kPastFrom = 30171;
constexpr int32_t kPastNamed = 30172;
constexpr int32_t kPastNamedFrom = 30173;
constexpr int32_t kAverageSpan = 30174;

std::string GeneralDate(double oleDate)
{
    return Regional::Current().FormatGeneralDate(oleDate);
}

// "'name'" of the trimmed name; empty when there is no name.
std::string Quoted(std::string_view name)
{
    // For example, "  Run A " becomes "'Run A'", and a name of only spaces becomes "".
    const std::string_view trimmed = TrimSpaces(name);
    std::string quoted;
    if (!trimmed.empty()) {
        quoted.reserve(trimmed.size() + 2);
        quoted.append(1, '\'').append(trimmed).append(1, '\'');
    }
    return quoted;
}

} // namespace

void CommonMonitor::ViewActive()
{
    DropShow(m_historyShow);
    m_viewedRecord.reset();
    m_activeView = true;
    m_averageView = false;
    // The active folder is looked up again, and the average recomputed, only when the current
    // history is a different folder. Without a collection, m_currentHistory becomes null and
    // ComputeAverage fails with kNoAverage.
    if (!(m_currentHistory && m_currentHistory->Directory() == m_activeHistoryDirectory)) {
        m_currentHistory = m_historyCollection ? m_historyCollection->FindHistory(m_activeHistoryDirectory, "")
                                               : nullptr;
        ComputeAverage();
    }
    RefreshHeader();
    DisplaySlide();
    // The panel widths and stacking order depend on m_activeView, so the layout is redone last.
    MainResize();
}

void CommonMonitor::ViewHistoryLog(const std::shared_ptr<ZELHistoryLog>& record)
{
    DropShow(m_historyShow);
    m_historyShow = std::make_unique<SlideShow>();
    m_historyShow->Initialize();
    m_historyShow->LoadFromFile(record->Filename(), m_boxes);
    m_historyShow->MoveNext();
    m_viewedRecord = record;
    // m_averageView still holds its old value at this point. If the average was on screen,
    // ComputeAverage repaints it once before the log view below takes over.
    ComputeAverage();
    m_activeView = false;
    m_averageView = false;
    RefreshHeader();
    DisplaySlide();
    MainResize();
}

// This only switches the flags and repaints; the caller must already have built m_averageShow.
void CommonMonitor::EnterAverageView()
{
    m_activeView = false;
    m_averageView = true;
    RefreshHeader();
    DisplaySlide();
    MainResize();
}

void CommonMonitor::AverageCommand()
{
    // The command always opens the average on its first slide, also when the
    // average is already on screen (ComputeAverage then keeps its slide).
    if (ComputeAverage()) {
        MoveToPosition(*m_averageShow, 1);
        EnterAverageView();
    } else {
        // On failure the header is refreshed so that the Average button shows the reset status.
        RefreshHeader();
    }
}

// Positions are 1-based, and a position out of range becomes 1. For example, with 5 slides and a
// target of 7, a show on slide 4 steps back three times. The forward loop stops at the last slide.
void CommonMonitor::MoveToPosition(SlideShow& show, int16_t position)
{
    const int32_t count = show.Slides().Count();
    if (position < 1 || position > count)
        position = 1;
    while (show.CurrentPosition() > position)
        show.MovePrevious();
    while (show.CurrentPosition() < position && !show.IsLastSlide())
        show.MoveNext();
}

// Returns true only when a new average replaces the old one. Every early return or failure sets
// m_averageStatus to kNoAverage and leaves the previous m_averageShow in place.
bool CommonMonitor::ComputeAverage()
{
    try {
        m_averageStatus = kNoAverage;
        if (!m_averageAvailable || !m_currentHistory)
            return false;
        const ZELHistoryLogCollection& records = m_currentHistory->HistoryLogs();
        // With a sample size of 5 and only 4 records, no average is built.
        if (records.Count() < m_sampleSize)
            return false;
        // The snapshot cache belongs to one folder, so moving to another folder empties it.
        if (m_snapshotsFolder != m_currentHistory->Directory()) {
            m_snapshots.Clear();
            m_snapshotsFolder = m_currentHistory->Directory();
        }
        const auto newest = records.Item(1);
        m_averageLastTime = newest->Timestamp();

        // The newest run gives the layout; every run of the sample adds its
        // values. The layout is a copy of the newest show as the cache holds
        // it, so the newest snapshot is read once.
        auto average = std::make_unique<SlideShow>(m_snapshots.Load(newest->Filename(), m_boxes));
        average->InitializeSampleSet(m_sampleSize);
        // A file named twice is looked up once: a second look-up could load it
        // afresh and leave the first contributions dangling.
        std::map<std::string, const SampleContributions*> used;
        std::vector<std::pair<const SampleContributions*, std::string>> samples;
        for (int32_t i = 1; i <= m_sampleSize; ++i) {
            const auto record = records.Item(i);
            const std::string& file = record->Filename();
            auto [slot, isNew] = used.try_emplace(file, nullptr);
            if (isNew)
                slot->second = &m_snapshots.Contributions(file, m_boxes);
            samples.emplace_back(slot->second, file);
            // Records run from Item(1), the newest, towards older ones. After the loop this holds
            // the timestamp of record m_sampleSize, the oldest in the sample.
            m_averageFirstTime = record->Timestamp();
        }
        CollectSampleSets(*average, samples);
        std::set<std::string> kept;
        for (const auto& [file, contributions] : used)
            kept.insert(file);
        // Only the file names used by this sample are passed to Keep.
        m_snapshots.Keep(this, kept);
        average->CalculateAverage();
        // On screen, the new average takes the place of the old one: the
        // slide the operator was on (or the first), painted, with its number
        // and buttons, not an empty slide area.
        const int16_t shownPosition = m_averageShow ? m_averageShow->CurrentPosition() : 1;
        DropShow(m_averageShow);
        m_averageShow = std::move(average);
        m_averageStatus = m_averageShow->WorstTolerance();
        if (m_averageView) {
            MoveToPosition(*m_averageShow, shownPosition);
            DisplaySlide();
        }
        return true;
    } catch (const Error& error) {
        ShowErrorMessage(error);
    } catch (const std::exception& error) {
        ShowErrorMessage(Error(err::kInternalError, "CommonMonitor.ComputeAverage", error.what()));
    }
    m_averageStatus = kNoAverage;
    return false;
}

// Exactly one header is drawn. m_activeView takes precedence over m_averageView, and the log
// header applies when neither is set.
void CommonMonitor::RefreshHeader()
{
    if (!m_window)
        return;
    if (m_activeView)
        ShowActiveHeader();
    else if (m_averageView)
        ShowAverageHeader();
    else
        ShowLogHeader();
    TitleResize();
}

void CommonMonitor::ShowActiveHeader()
{
    MonitorWindow& window = *m_window;
    const std::string name = m_activeShow ? m_activeShow->Name() : std::string();
    // An active show named with the placeholder string gets a bare header. It shows the name and
    // the status text, no average, and Report is disabled.
    if (name != GetResString(kPlaceholderShowName)) {
        std::string title = Quoted(name);
        if (title.empty())
            title = GetResString(kUntitledShow);
        const std::string historyTitle = Quoted(m_activeHistoryTitle);
        // For example, a run named "Run" in history "Main" gets the title "'Run' " followed by
        // kHistoryOf formatted with "'Main'".
        if (m_historyAvailable && !historyTitle.empty())
            title.append(1, ' ').append(FormatResString(kHistoryOf, {historyTitle}));
        window.lblShowTitle->SetCaption(title);
        window.lblStatus->SetCaption(m_statusText);
        window.lblTimeStamp->SetCaption(
            FormatResString(m_runFinished ? kInspectedAt : kRunningSince, {GeneralDate(m_runTime)}));
        window.cmdReport->setEnabled(true);
    } else {
        window.lblShowTitle->SetCaption(name);
        window.lblTimeStamp->SetCaption(m_statusText);
        window.lblStatus->SetCaption("");
        // Clearing the status makes SetAverageButton below disable the button and give it the
        // neutral color.
        m_averageStatus = kNoAverage;
        window.cmdReport->setEnabled(false);
    }
    window.lblActiveTitle->SetCaption("");
    window.lblActiveStatus->SetCaption("");
    window.picActive->SetBackColor(StatusColor(m_runWorstStatus));
    window.picTitle->SetBackColor(StatusColor(m_runWorstStatus));
    window.cmdHistory->SetBackColor(kNeutralColor);
    SetAverageButton();
}

void CommonMonitor::ShowAverageHeader()
{
    MonitorWindow& window = *m_window;
    // The title depends on which quoted parts are present: both, the show name only, the history
    // title only, or neither.
    const std::string n = Quoted(m_averageShow ? m_averageShow->Name() : std::string());
    const std::string t = Quoted(m_currentHistory ? m_currentHistory->Title() : std::string());
    std::string title;
    if (!n.empty() && !t.empty())
        title = n + " - " + FormatResString(kAverageOf, {t});
    else if (!n.empty())
        title = n + " - " + GetResString(kAverage);
    else if (!t.empty())
        title = FormatResString(kAverageOf, {t});
    else
        title = GetResString(kAverage);
    window.lblShowTitle->SetCaption(title);
    window.lblTimeStamp->SetCaption(
        FormatResString(kAverageSpan, {GeneralDate(m_averageFirstTime), GeneralDate(m_averageLastTime)}));
    // A status from 0 to 3 selects the caption kStatusNotEvaluated plus that status. Any other
    // value leaves the caption empty.
    const bool hasAverage = m_averageStatus >= 0 && m_averageStatus <= 3;
    window.lblStatus->SetCaption(hasAverage ? GetResString(kStatusNotEvaluated + m_averageStatus) : "");
    SetAverageButton();
    window.picTitle->SetBackColor(kNeutralColor);
    SetPanelColors();
    window.cmdReport->setEnabled(false);
    window.cmdHistory->SetBackColor(kNeutralColor);
}

void CommonMonitor::ShowLogHeader()
{
    MonitorWindow& window = *m_window;
    const std::string n = Quoted(m_historyShow ? m_historyShow->Name() : std::string());
    const std::string t = Quoted(m_currentHistory ? m_currentHistory->Title() : std::string());
    std::string title;
    // With neither a name nor a title, the title caption stays empty.
    if (!n.empty() && !t.empty())
        title = FormatResString(kPastNamedFrom, {n, t});
    else if (!n.empty())
        title = FormatResString(kPastNamed, {n});
    else if (!t.empty())
        title = FormatResString(kPastFrom, {t});
    window.lblShowTitle->SetCaption(title);
    window.lblTimeStamp->SetCaption(
        FormatResString(kInspectedAt, {GeneralDate(m_viewedRecord ? m_viewedRecord->Timestamp() : 0)}));
    window.lblStatus->SetCaption(m_viewedRecord ? m_viewedRecord->Status() : std::string());
    // The History button takes the color of the viewed record's tolerance.
    window.cmdHistory->SetBackColor(StatusColor(m_viewedRecord ? m_viewedRecord->Tolerance() : 0));
    window.picTitle->SetBackColor(kNeutralColor);
    SetPanelColors();
    window.cmdReport->setEnabled(false);
    SetAverageButton();
}

void CommonMonitor::SetPanelColors()
{
    // Outside the active view the active panel names the active run and its state.
    MonitorWindow& window = *m_window;
    window.lblActiveTitle->SetCaption(m_activeShow ? m_activeShow->Name() : std::string());
    window.lblActiveStatus->SetCaption(m_statusText);
    window.picActive->SetBackColor(StatusColor(m_runWorstStatus));
}

// A status from 0 to 3 enables and colors the button, and kNoAverage disables it. Any other value
// leaves the button as it is.
void CommonMonitor::SetAverageButton()
{
    CommandButton& button = *m_window->cmdAverage;
    if (m_averageStatus >= 0 && m_averageStatus <= 3) {
        button.SetBackColor(StatusColor(m_averageStatus));
        button.setEnabled(true);
    } else if (m_averageStatus == kNoAverage) {
        button.SetBackColor(kNeutralColor);
        button.setEnabled(false);
    }
}

} // namespace zel

/*
 * Keeps a trend window in step with the monitor. A press on an icon records the show, slide and
 * icon to follow, creates the window once and fills it. Runs that end or abort while the window is
 * visible and an icon is set fill it again. Each fill reads the show's latest runs from the
 * current history and adds each run's snapshot, loaded through the shared cache, to the
 * statistics. It then tells the cache which files this follower now uses. MonitorEnding drops the
 * window, the cache hold and the matcher, so later filed runs change nothing.
 */
#include "monitor/TrendFollower.h"

#include "controls/ResourceText.h"
#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "monitor/DiagnosticBoxes.h"
#include "monitor/frmTrend.h"
#include "report/HistoryRuns.h"
#include "report/ShowValues.h"

#include <set>

namespace zel {

namespace {

constexpr int32_t kResTitle = 30461;  // %0% slide, %1% feature, %2% runs

} // namespace

TrendFollower::TrendFollower(QWidget& owner, int16_t runs, HistorySource history, ColorSource colors,
                             SnapshotCache& snapshots)
    : m_owner(&owner), m_runs(runs), m_history(std::move(history)), m_colors(std::move(colors)),
      m_snapshots(snapshots)
{
}

TrendFollower::~TrendFollower()
{
    // The cache is shared and outlives the follower, so whatever it keeps for this follower is let
    // go here.
    m_snapshots.Release(this);
}

frmTrend* TrendFollower::Window() const
{
    return m_window.get();
}

void TrendFollower::IconPressed(const SlideShow& shown, const Slide& slide, const Icon& icon)
{
    const ZELHistory* history = m_history();
    if (!history || !m_owner)
        return;
    m_showName = shown.Name();
    m_slideName = slide.Name();
    m_iconLabel = FeatureLabel(icon);
    // Replaced on every press, so a second press switches the window to the new icon.
    m_matcher.emplace(slide, icon);
    if (!m_window)
        m_window = MakeWindow<frmTrend>(m_owner.data());
    Refresh(*history);
}

void TrendFollower::RunEnded(const SlideShow&, int16_t, const ZELHistoryLog* record, const ZELHistory* history)
{
    RunFiled(record, history);
}

void TrendFollower::RunAborted(const SlideShow&, const ZELHistoryLog* record, const ZELHistory* history)
{
    RunFiled(record, history);
}

void TrendFollower::RunFiled(const ZELHistoryLog* record, const ZELHistory* history)
{
    // A closed window is not filled again until the next icon press.
    if (record && history && m_window && m_window->isVisible() && m_matcher)
        Refresh(*history);
}

void TrendFollower::MonitorEnding()
{
    m_window.reset();
    m_snapshots.Release(this);
    m_matcher.reset();
}

void TrendFollower::Refresh(const ZELHistory& history)
{
    const auto records = RecentRunsNamed(history, m_showName, m_runs);
    HistoryStatistics statistics(*m_matcher, true);
    DiagnosticBoxes boxes;
    VisitRuns(
        records, [this, &boxes](const std::string& file) -> const SlideShow& { return m_snapshots.Load(file, boxes); },
        [&](const ZELHistoryLog&, const SlideShow& show) { statistics.AddRun(show); });
    std::set<std::string> used;
    for (const auto& record : records)
        used.insert(record->Filename());
    // Keyed by this follower, the cache is given exactly the filenames of the runs just read.
    m_snapshots.Keep(this, used);
    // The count is the runs the statistics took in, which can be fewer than m_runs.
    const QString title = ResText(kResTitle, {m_slideName, m_iconLabel, std::to_string(statistics.Runs())});
    m_window->Show(title, statistics.Results(), m_colors());
}

} // namespace zel

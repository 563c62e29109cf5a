// Follows a monitor for the trend window: opens it on the icon the operator
// presses, over the last runs of the monitor's current history folder,
// brings in the point of every run filed while it is open, and closes it
// when the monitor ends. It reads the snapshots through the cache the
// monitor's average fills, so the runs the average has read load no more.
#pragma once

#include "monitor/MonitorObserver.h"
#include "monitor/SnapshotCache.h"

#include "controls/WindowPtr.h"
#include "report/HistoryStatistics.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace zel {

class frmTrend;

class TrendFollower final : public MonitorObserver {
public:
    // The history folder the monitor files into now (null: none) and its
    // status colours for statuses 0..3.
    using HistorySource = std::function<const ZELHistory*()>;
    using ColorSource = std::function<std::array<int32_t, 4>()>;

    // The window opens above `owner` and shows up to `runs` runs, read
    // through `snapshots`, which must outlive the follower.
    TrendFollower(QWidget& owner, int16_t runs, HistorySource history, ColorSource colors,
                  SnapshotCache& snapshots);
    ~TrendFollower() override;
    TrendFollower(const TrendFollower&) = delete;
    TrendFollower& operator=(const TrendFollower&) = delete;

    void IconPressed(const SlideShow& shown, const Slide& slide, const Icon& icon) override;
    void RunEnded(const SlideShow& show, int16_t worst, const ZELHistoryLog* record,
                  const ZELHistory* history) override;
    void RunAborted(const SlideShow& show, const ZELHistoryLog* record, const ZELHistory* history) override;
    void MonitorEnding() override;

    // The window while it is open; null before the first press and once it is gone.
    frmTrend* Window() const;

private:
    // Reads the runs again (loading only new snapshots) and redraws.
    void Refresh(const ZELHistory& history);
    void RunFiled(const ZELHistoryLog* record, const ZELHistory* history);

    QPointer<QWidget> m_owner;
    int16_t m_runs;
    HistorySource m_history;
    ColorSource m_colors;
    WindowPtr<frmTrend> m_window;  // a child of the owner: gone with it at the latest
    SnapshotCache& m_snapshots;
    // What the window follows: the show by name, and the icon's values.
    std::string m_showName;
    std::string m_slideName;
    std::string m_iconLabel;
    std::optional<ValueMatcher> m_matcher;
};

} // namespace zel

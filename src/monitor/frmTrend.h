// The trend window: a modeless tool window above the monitor showing one
// icon's values over the last runs of the history, a run chart (picChart(i))
// and a line of figures (lblStats(i)) per value. It only draws what its
// owner hands it; the owner (TrendFollower) works the figures out.
#pragma once

#include "report/HistoryStatistics.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace zel {

// One value's run chart: the points oldest to newest in their status
// colours, the limits and the warning zone as bands, the mean as a line,
// and the points the run rules single out drawn outlined. Its figures are
// also the control's "traceFields" (points, lower, upper) for the trace.
class TrendChart : public QWidget {
public:
    explicit TrendChart(QWidget* parent);

    // The status colours (red in the low byte) for statuses 0..3.
    void SetChart(const ValueStatistics& value, const std::vector<bool>& drift,
                  const std::array<int32_t, 4>& statusColors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ValueStatistics m_value;
    std::vector<bool> m_drift;
    std::array<int32_t, 4> m_colors{};
};

class frmTrend : public QWidget {
public:
    // A tool window of `owner`'s window, so that it stays above it.
    explicit frmTrend(QWidget* owner);

    // Shows the values' charts and figures under the title; `runs` the runs read.
    void Show(const QString& title, const std::vector<ValueStatistics>& values,
              const std::array<int32_t, 4>& statusColors);

    QLabel* lblTitle = nullptr;
    QPushButton* cmdClose = nullptr;
    std::vector<TrendChart*> picChart;  // picChart(1) first
    std::vector<QLabel*> lblStats;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_charts = nullptr;
};

// "n 25  mean .012  s .004  Cp 4.07  Cpk 3.07", and "  Trend" when the run rules saw drift.
QString TrendStatsText(const ValueStatistics& value, bool drift);

} // namespace zel

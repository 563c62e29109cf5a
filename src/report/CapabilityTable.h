// The capability pages of the run report: for every measured value of the
// run's show, the statistics over the last runs of the history (n, mean,
// standard deviation, bounds, Cp, Cpk), the values with Cpk below 1.33
// first, worst first, their Cpk cell in the warning or error colour.
#pragma once

#include "report/HistoryStatistics.h"
#include "report/TableGrid.h"

#include <QString>

#include <vector>

class QPainter;

namespace zel::detail {

class CapabilityTable {
public:
    // Cpk below this is not capable enough.
    static constexpr double kCapableCpk = 1.33;

    CapabilityTable(std::vector<ValueStatistics> values, int32_t runs, const StatusColors& colors,
                    const ReportPage& page);

    int PageCount() const;
    void Draw(QPainter& painter, int index) const;
    // The rows in the order they are printed.
    const std::vector<ValueStatistics>& Rows() const { return m_values; }

private:
    void DrawRow(QPainter& painter, const ValueStatistics& value, double top) const;

    std::vector<ValueStatistics> m_values;
    int32_t m_runs;
    StatusColors m_colors;
    TableGrid m_grid;
};

} // namespace zel::detail

// The run report's table of every value: slide, icon, feature, the report
// row and column the value shows, its display text and its status as a
// coloured cell with the status text. One line per value; a table longer than
// a page continues on the next with its header repeated.
#pragma once

#include "report/ReportPage.h"
#include "report/ShowValues.h"
#include "report/TableGrid.h"

#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace zel {
class SlideShow;
}

namespace zel::detail {

class ValuesTable {
public:
    ValuesTable(const SlideShow& show, const StatusColors& colors, const ReportPage& page);

    int PageCount() const;
    // Draws the part of the table that goes on table page `index` (from 0).
    void Draw(QPainter& painter, int index) const;

private:
    void DrawRow(QPainter& painter, const ShowValue& entry, double top) const;
    // "4 Deviation": the report column and what it holds.
    const QString& ColumnText(const Value& value) const;

    std::vector<ShowValue> m_values;
    StatusColors m_colors;
    TableGrid m_grid;
    // Texts every row repeats, looked up once.
    std::array<QString, 4> m_statusTexts;
    std::array<QString, 6> m_columnTexts;
    std::array<QString, 2> m_limitColumnTexts;  // columns 2 and 3 under limit tolerancing
};

} // namespace zel::detail

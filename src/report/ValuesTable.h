// The run report's table of every value: slide, icon, feature, the report
// row and column the value shows, its display text and its status as a
// coloured cell with the status text. One line per value; a table longer than
// a page continues on the next with its header repeated.
#pragma once

#include "report/ReportPage.h"
#include "report/ShowValues.h"

#include <QFont>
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
    int RowsPerPage() const;
    QRectF Cell(size_t column, double top) const;
    void DrawHeader(QPainter& painter, double top) const;
    void DrawRow(QPainter& painter, const ShowValue& entry, double top, bool shaded) const;
    // "4 Deviation": the report column and what it holds.
    const QString& ColumnText(const Value& value) const;

    std::vector<ShowValue> m_values;
    StatusColors m_colors;
    const ReportPage& m_page;
    QRectF m_body;
    QFont m_titleFont;
    QFont m_headerFont;
    QFont m_textFont;
    TextMeasure m_headerMeasure;
    TextMeasure m_textMeasure;
    double m_titleHeight;
    double m_rowHeight;
    double m_padding;
    std::vector<double> m_edges;  // left edge of every column, then the table's right edge
    // Texts every row repeats, looked up once.
    std::array<QString, 4> m_statusTexts;
    std::array<QString, 6> m_columnTexts;
    std::array<QString, 2> m_limitColumnTexts;  // columns 2 and 3 under limit tolerancing
};

} // namespace zel::detail

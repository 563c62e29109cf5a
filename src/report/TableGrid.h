// A table over report pages: columns sharing the body's width by weight, a
// title line and a header row on every page, rows shaded in turn and ruled.
// The table that uses it draws the cells of its rows; the grid places them.
#pragma once

#include "report/ReportPage.h"

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace zel::detail {

struct TableColumn {
    QString caption;
    double weight;  // share of the table's width
    Qt::Alignment alignment;
};

class TableGrid {
public:
    TableGrid(const ReportPage& page, std::vector<TableColumn> columns);

    int RowsPerPage() const;
    // Pages for `rows` rows; one page for none.
    int PageCount(size_t rows) const;
    size_t ColumnCount() const { return m_columns.size(); }

    // Rows from `top` down: the cell of a column (inside its padding), the
    // column's whole width, and the row's whole width.
    QRectF Cell(size_t column, double top) const;
    QRectF ColumnBand(size_t column, double top) const;
    QRectF RowBand(double top) const;

    const QFont& TextFont() const { return m_textFont; }
    const TextMeasure& TextMeasured() const { return m_textMeasure; }
    // Draws the text in the cell, in the column's alignment, in the text font.
    void DrawCell(QPainter& painter, size_t column, double top, const QString& text) const;

    // Draws table page `index`: the title, the page's rows (drawRow is given
    // the row's number and top, the painter in the text font), the rules and
    // the header; `emptyText` under the title when there are no rows.
    void Draw(QPainter& painter, int index, const QString& title, size_t rows, const QString& emptyText,
              const std::function<void(size_t row, double top)>& drawRow) const;

private:
    void DrawHeader(QPainter& painter, double top) const;

    const ReportPage& m_page;
    std::vector<TableColumn> m_columns;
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
};

} // namespace zel::detail

/*
 * Places a table's text on report pages. The constructor fixes fonts, text measures, title and row
 * heights and the column edges; RowsPerPage follows from the body's height, and PageCount and Draw
 * both use it to split rows into pages. Draw writes the title, hands each row of the page to the
 * caller's drawRow with its top, then rules the rows and draws the header; callers use Cell,
 * ColumnBand and RowBand to place their own fills and text.
 */
#include "report/TableGrid.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zel::detail {

namespace {

constexpr double kTitlePoints = 11;
constexpr double kTextPoints = 8.5;
constexpr double kRowPaddingMm = 1.6;
constexpr double kCellPaddingMm = 1.2;
const QColor kHeaderFill(215, 215, 215);
const QColor kShadedFill(244, 244, 244);
const QColor kGridColor(160, 160, 160);

} // namespace

TableGrid::TableGrid(const ReportPage& page, std::vector<TableColumn> columns)
    : m_page(page), m_columns(std::move(columns)), m_body(page.Body(QPageLayout::Portrait)),
      m_titleFont(ReportPage::Font(kTitlePoints, true)), m_headerFont(ReportPage::Font(kTextPoints, true)),
      m_textFont(ReportPage::Font(kTextPoints)), m_headerMeasure(page.Measure(m_headerFont)),
      m_textMeasure(page.Measure(m_textFont)), m_titleHeight(page.LineHeight(m_titleFont) + page.Mm(3)),
      m_rowHeight(page.LineHeight(m_textFont) + page.Mm(kRowPaddingMm)), m_padding(page.Mm(kCellPaddingMm))
{
    // Columns get the body's width in proportion to their weight: with weights summing to 100, a
    // weight of 20 takes a fifth. m_edges ends up one entry longer than the columns, its last
    // entry the table's right edge.
    double total = 0;
    for (const TableColumn& column : m_columns)
        total += column.weight;
    m_edges.push_back(m_body.left());
    for (const TableColumn& column : m_columns)
        m_edges.push_back(m_edges.back() + m_body.width() * column.weight / total);
}

int TableGrid::RowsPerPage() const
{
    // The title line and the header row on every page, then the rows.
    return std::max(1, static_cast<int>(std::floor((m_body.height() - m_titleHeight) / m_rowHeight)) - 1);
}

int TableGrid::PageCount(size_t rows) const
{
    // Ceiling division: 100 rows at 47 a page take 3 pages; no rows give 0, raised to the one page
    // that shows the empty text.
    return std::max(1, (static_cast<int>(rows) + RowsPerPage() - 1) / RowsPerPage());
}

QRectF TableGrid::Cell(size_t column, double top) const
{
    // The text box is inset by the padding on both sides of the column; ColumnBand and RowBand
    // keep the full widths for fills.
    return QRectF(m_edges[column] + m_padding, top, m_edges[column + 1] - m_edges[column] - 2 * m_padding,
                  m_rowHeight);
}

QRectF TableGrid::ColumnBand(size_t column, double top) const
{
    return QRectF(m_edges[column], top, m_edges[column + 1] - m_edges[column], m_rowHeight);
}

QRectF TableGrid::RowBand(double top) const
{
    return QRectF(m_edges.front(), top, m_edges.back() - m_edges.front(), m_rowHeight);
}

void TableGrid::DrawCell(QPainter& painter, size_t column, double top, const QString& text) const
{
    ReportPage::DrawTextLine(painter, Cell(column, top), m_columns[column].alignment | Qt::AlignVCenter, text,
                             m_textMeasure);
}

void TableGrid::Draw(QPainter& painter, int index, const QString& title, size_t rows, const QString& emptyText,
                     const std::function<void(size_t row, double top)>& drawRow) const
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(m_titleFont);
    ReportPage::DrawTextLine(painter, QRectF(m_body.left(), m_body.top(), m_body.width(), m_titleHeight),
                             Qt::AlignLeft | Qt::AlignTop, title);
    double top = m_body.top() + m_titleHeight;
    painter.setFont(m_textFont);
    // Without rows only the title and the empty text are drawn, with no header or rules.
    if (rows == 0) {
        ReportPage::DrawTextLine(painter, QRectF(m_body.left(), top, m_body.width(), m_rowHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, emptyText);
        painter.restore();
        return;
    }
    const double headerTop = top;
    top += m_rowHeight;
    // Row numbers run on across pages, so shading odd row numbers keeps the alternation going from
    // one page to the next.
    const size_t first = static_cast<size_t>(index) * static_cast<size_t>(RowsPerPage());
    const size_t last = std::min(rows, first + static_cast<size_t>(RowsPerPage()));
    for (size_t row = first; row < last; ++row) {
        if (row % 2 == 1)
            painter.fillRect(RowBand(top), kShadedFill);
        // The pen is reset before every row because drawRow may leave it in another colour.
        painter.setPen(Qt::black);
        drawRow(row, top);
        top += m_rowHeight;
    }
    // The rules under the rows and the header go on last, so that no row's
    // fill covers the rule above it.
    painter.setPen(QPen(kGridColor, m_page.Mm(0.1)));
    // The first rule lies under the first data row and top has reached the bottom of the last row;
    // the half-row margin keeps rounding in the summed positions from dropping the last rule.
    // Three rows give rules at two, three and four row heights below the header's top.
    for (double rule = headerTop + 2 * m_rowHeight; rule <= top + m_rowHeight / 2; rule += m_rowHeight)
        painter.drawLine(QPointF(m_edges.front(), rule), QPointF(m_edges.back(), rule));
    DrawHeader(painter, headerTop);
    painter.restore();
}

void TableGrid::DrawHeader(QPainter& painter, double top) const
{
    const QRectF band = RowBand(top);
    painter.fillRect(band, kHeaderFill);
    painter.setPen(Qt::black);
    painter.setFont(m_headerFont);
    for (size_t i = 0; i < m_columns.size(); ++i)
        ReportPage::DrawTextLine(painter, Cell(i, top), m_columns[i].alignment | Qt::AlignVCenter,
                                 m_columns[i].caption, m_headerMeasure);
    // The rule under the header is twice as wide as the rules under the rows.
    painter.setPen(QPen(kGridColor, m_page.Mm(0.2)));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
}

} // namespace zel::detail

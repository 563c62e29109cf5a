#include "report/ValuesTable.h"

#include "controls/OleColor.h"
#include "document/SlideShow.h"
#include "report/ReportStrings.h"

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

enum ColumnIndex : size_t { kSlide, kIcon, kFeature, kRow, kColumn, kValue, kStatus, kColumnCount };

struct ColumnStyle {
    int32_t caption;
    double weight;  // share of the table's width
    Qt::Alignment alignment;
};

constexpr std::array<ColumnStyle, kColumnCount> kColumns = {{
    {res::kColumnSlide, 20, Qt::AlignLeft},
    {res::kColumnIcon, 17, Qt::AlignLeft},
    {res::kColumnFeature, 16, Qt::AlignLeft},
    {res::kColumnRow, 6, Qt::AlignRight},
    {res::kColumnColumn, 14, Qt::AlignLeft},
    {res::kColumnValue, 12, Qt::AlignRight},
    {res::kColumnStatus, 15, Qt::AlignLeft},
}};

} // namespace

ValuesTable::ValuesTable(const SlideShow& show, const StatusColors& colors, const ReportPage& page)
    : m_values(ListValues(show)), m_colors(colors), m_page(page), m_body(page.Body(QPageLayout::Portrait)),
      m_titleFont(ReportPage::Font(kTitlePoints, true)), m_headerFont(ReportPage::Font(kTextPoints, true)),
      m_textFont(ReportPage::Font(kTextPoints)), m_headerMeasure(page.Measure(m_headerFont)),
      m_textMeasure(page.Measure(m_textFont)), m_titleHeight(page.LineHeight(m_titleFont) + page.Mm(3)),
      m_rowHeight(page.LineHeight(m_textFont) + page.Mm(kRowPaddingMm)), m_padding(page.Mm(kCellPaddingMm))
{
    double total = 0;
    for (const ColumnStyle& column : kColumns)
        total += column.weight;
    m_edges.push_back(m_body.left());
    for (const ColumnStyle& column : kColumns)
        m_edges.push_back(m_edges.back() + m_body.width() * column.weight / total);

    for (int16_t status = 0; status < 4; ++status)
        m_statusTexts[static_cast<size_t>(status)] = StatusText(status);
    for (int column = 0; column < 6; ++column)
        m_columnTexts[static_cast<size_t>(column)] =
            QString::number(column) + QStringLiteral(" ") + ResText(res::kReportColumnActual + column);
    m_limitColumnTexts = {QStringLiteral("2 ") + ResText(res::kUpperLimit),
                          QStringLiteral("3 ") + ResText(res::kLowerLimit)};
}

int ValuesTable::RowsPerPage() const
{
    // The title line and the header row on every page, then the values.
    return std::max(1, static_cast<int>(std::floor((m_body.height() - m_titleHeight) / m_rowHeight)) - 1);
}

int ValuesTable::PageCount() const
{
    const int rows = static_cast<int>(m_values.size());
    return std::max(1, (rows + RowsPerPage() - 1) / RowsPerPage());
}

QRectF ValuesTable::Cell(size_t column, double top) const
{
    return QRectF(m_edges[column] + m_padding, top, m_edges[column + 1] - m_edges[column] - 2 * m_padding,
                  m_rowHeight);
}

const QString& ValuesTable::ColumnText(const Value& value) const
{
    static const QString kNone;
    const int16_t column = value.Column();
    if (value.IsLimitTolerance() && (column == 2 || column == 3))
        return m_limitColumnTexts[static_cast<size_t>(column - 2)];
    if (column >= 0 && column <= 5)
        return m_columnTexts[static_cast<size_t>(column)];
    return kNone;
}

void ValuesTable::Draw(QPainter& painter, int index) const
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(m_titleFont);
    ReportPage::DrawTextLine(painter, QRectF(m_body.left(), m_body.top(), m_body.width(), m_titleHeight),
                             Qt::AlignLeft | Qt::AlignTop,
                             ResText(index == 0 ? res::kValuesTitle : res::kValuesContinued));
    double top = m_body.top() + m_titleHeight;
    if (m_values.empty()) {
        painter.setFont(m_textFont);
        ReportPage::DrawTextLine(painter, QRectF(m_body.left(), top, m_body.width(), m_rowHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, ResText(res::kNoValues));
        painter.restore();
        return;
    }
    const double headerTop = top;
    top += m_rowHeight;
    painter.setFont(m_textFont);
    const size_t first = static_cast<size_t>(index) * static_cast<size_t>(RowsPerPage());
    const size_t last = std::min(m_values.size(), first + static_cast<size_t>(RowsPerPage()));
    for (size_t row = first; row < last; ++row) {
        DrawRow(painter, m_values[row], top, row % 2 == 1);
        top += m_rowHeight;
    }
    // The rules under the rows and the header go on last, so that no row's
    // fill covers the rule above it.
    painter.setPen(QPen(kGridColor, m_page.Mm(0.1)));
    for (double rule = headerTop + 2 * m_rowHeight; rule <= top + m_rowHeight / 2; rule += m_rowHeight)
        painter.drawLine(QPointF(m_edges.front(), rule), QPointF(m_edges.back(), rule));
    DrawHeader(painter, headerTop);
    painter.restore();
}

void ValuesTable::DrawHeader(QPainter& painter, double top) const
{
    const QRectF band(m_edges.front(), top, m_edges.back() - m_edges.front(), m_rowHeight);
    painter.fillRect(band, kHeaderFill);
    painter.setPen(Qt::black);
    painter.setFont(m_headerFont);
    for (size_t i = 0; i < kColumns.size(); ++i)
        ReportPage::DrawTextLine(painter, Cell(i, top), kColumns[i].alignment | Qt::AlignVCenter,
                                 ResText(kColumns[i].caption), m_headerMeasure);
    painter.setPen(QPen(kGridColor, m_page.Mm(0.2)));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
}

void ValuesTable::DrawRow(QPainter& painter, const ShowValue& entry, double top, bool shaded) const
{
    const QRectF band(m_edges.front(), top, m_edges.back() - m_edges.front(), m_rowHeight);
    if (shaded)
        painter.fillRect(band, kShadedFill);
    const Value& value = *entry.value;
    const int16_t status = ReportedStatus(value.Tolerance());
    const QColor statusFill = ToQColor(m_colors.ForStatus(status));
    painter.fillRect(QRectF(m_edges[kStatus], top, m_edges[kStatus + 1] - m_edges[kStatus], m_rowHeight), statusFill);

    const std::array<QString, kColumnCount> texts = {
        QString::number(entry.slideNumber) + QStringLiteral("  ") + QString::fromStdString(entry.slide->Name()),
        QString::fromStdString(entry.icon->Name()),
        QString::fromStdString(FeatureLabel(*entry.icon)),
        QString::number(value.Row()),
        ColumnText(value),
        QString::fromStdString(value.DisplayText()),
        m_statusTexts[static_cast<size_t>(status)],
    };
    for (size_t i = 0; i < kColumns.size(); ++i) {
        painter.setPen(i == kStatus ? ReportPage::TextColorOn(statusFill) : QColor(Qt::black));
        ReportPage::DrawTextLine(painter, Cell(i, top), kColumns[i].alignment | Qt::AlignVCenter, texts[i],
                                 m_textMeasure);
    }
}

} // namespace zel::detail

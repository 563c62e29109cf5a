/*
 * Lists every value of a show as one table row. The constructor lists the values once and looks up
 * the texts every row repeats; the TableGrid built from Columns decides the pages, and Draw hands
 * it a callback that draws each row of the requested page with DrawRow.
 */
#include "report/ValuesTable.h"

#include "controls/OleColor.h"
#include "document/SlideShow.h"
#include "report/ReportStrings.h"

#include <QPainter>

namespace zel::detail {

namespace {

// The enumerators follow the order of Columns(), so each is its column's index in the grid and in
// a row's texts; kColumnCount is the number of columns.
enum ColumnIndex : size_t { kSlide, kIcon, kFeature, kRow, kColumn, kValue, kStatus, kColumnCount };

std::vector<TableColumn> Columns()
{
    // The weights add up to 100, so each is the column's percentage of the table's width.
    return {
        {ResText(res::kColumnSlide), 20, Qt::AlignLeft},   {ResText(res::kColumnIcon), 17, Qt::AlignLeft},
        {ResText(res::kColumnFeature), 16, Qt::AlignLeft}, {ResText(res::kColumnRow), 6, Qt::AlignRight},
        {ResText(res::kColumnColumn), 14, Qt::AlignLeft},  {ResText(res::kColumnValue), 12, Qt::AlignRight},
        {ResText(res::kColumnStatus), 15, Qt::AlignLeft},
    };
}

} // namespace

ValuesTable::ValuesTable(const SlideShow& show, const StatusColors& colors, const ReportPage& page)
    : m_values(ListValues(show)), m_colors(colors), m_grid(page, Columns())
{
    for (int16_t status = 0; status < 4; ++status)
        m_statusTexts[static_cast<size_t>(status)] = StatusText(status);
    for (int column = 0; column < 6; ++column)
        m_columnTexts[static_cast<size_t>(column)] =
            QString::number(column) + QStringLiteral(" ") + ResText(res::kReportColumnActual + column);
    m_limitColumnTexts = {QStringLiteral("2 ") + ResText(res::kUpperLimit),
                          QStringLiteral("3 ") + ResText(res::kLowerLimit)};
}

int ValuesTable::PageCount() const
{
    return m_grid.PageCount(m_values.size());
}

const QString& ValuesTable::ColumnText(const Value& value) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const QString kNone;
    const int16_t column = value.Column();
    // Under limit tolerancing columns 2 and 3 hold limits instead of tolerances, so a column 3
    // value reads "3 " and the lower-limit text; columns outside 0 to 5 get an empty text.
    if (value.IsLimitTolerance() && (column == 2 || column == 3))
        return m_limitColumnTexts[static_cast<size_t>(column - 2)];
    if (column >= 0 && column <= 5)
        return m_columnTexts[static_cast<size_t>(column)];
    return kNone;
}

void ValuesTable::Draw(QPainter& painter, int index) const
{
    m_grid.Draw(painter, index, ResText(index == 0 ? res::kValuesTitle : res::kValuesContinued), m_values.size(),
                ResText(res::kNoValues), [&](size_t row, double top) { DrawRow(painter, m_values[row], top); });
}

void ValuesTable::DrawRow(QPainter& painter, const ShowValue& entry, double top) const
{
    const Value& value = *entry.value;
    const int16_t status = ReportedStatus(value.Tolerance());
    const QColor statusFill = ToQColor(m_colors.ForStatus(status));
    // The status cell is filled across the whole column band, padding included, before any text is
    // drawn over it.
    painter.fillRect(m_grid.ColumnBand(kStatus, top), statusFill);

    const std::array<QString, kColumnCount> texts = {
        QString::number(entry.slideNumber) + QStringLiteral("  ") + QString::fromStdString(entry.slide->Name()),
        QString::fromStdString(entry.icon->Name()),
        QString::fromStdString(FeatureLabel(*entry.icon)),
        QString::number(value.Row()),
        ColumnText(value),
        QString::fromStdString(value.DisplayText()),
        m_statusTexts[static_cast<size_t>(status)],
    };
    for (size_t i = 0; i < kColumnCount; ++i) {
        // The status text takes the colour readable on its fill and the other cells black, set per
        // cell because the status cell changes the pen.
        painter.setPen(i == kStatus ? ReportPage::TextColorOn(statusFill) : QColor(Qt::black));
        m_grid.DrawCell(painter, i, top, texts[i]);
    }
}

} // namespace zel::detail

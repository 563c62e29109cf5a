/*
 * Orders and draws the capability table of a report. The constructor sorts the value statistics,
 * PageCount and Draw hand the rows to a TableGrid built from Columns(), and DrawRow fills one
 * row's cells. The column enum, the column list and the row's text array are all indexed by the
 * same position, so they must keep one order.
 */
#include "report/CapabilityTable.h"

#include "controls/OleColor.h"
#include "document/Evaluation.h"
#include "report/ReportStrings.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace zel::detail {

namespace {

// kColumnCount follows the last column and sizes each row's text array, at 11 entries.
enum ColumnIndex : size_t { kSlide, kIcon, kRow, kColumn, kCount, kMean, kStdev, kLower, kUpper, kCp, kCpk, kColumnCount };

std::vector<TableColumn> Columns()
{
    return {
        {ResText(res::kColumnSlide), 15, Qt::AlignLeft},  {ResText(res::kColumnFeature), 13, Qt::AlignLeft},
        {ResText(res::kColumnRow), 5, Qt::AlignRight},    {ResText(res::kColumnColumn), 8, Qt::AlignRight},
        {ResText(res::kCapabilityN), 5, Qt::AlignRight},  {ResText(res::kCapabilityMean), 9, Qt::AlignRight},
        {ResText(res::kCapabilityStdev), 9, Qt::AlignRight}, {ResText(res::kCapabilityLower), 9, Qt::AlignRight},
        {ResText(res::kCapabilityUpper), 9, Qt::AlignRight}, {ResText(res::kCapabilityCp), 7, Qt::AlignRight},
        {ResText(res::kCapabilityCpk), 7, Qt::AlignRight},
    };
}

bool NotCapable(const ValueStatistics& value)
{
    // A value with no Cpk counts as capable, so it lands among the later rows in the show's order.
    return value.cpk && *value.cpk < CapabilityTable::kCapableCpk;
}

QString Figure(const std::optional<double>& number, int decimals)
{
    return number ? QString::fromStdString(FormatDecimals(*number, decimals)) : QStringLiteral("\u2013");
}

QString Index(const std::optional<double>& index)
{
    if (!index)
        return QStringLiteral("\u2013");
    char text[32];
    // Cp and Cpk always show two decimals, whatever the value's own decimals are.
    std::snprintf(text, sizeof text, "%.2f", *index);
    return QString::fromLatin1(text);
}

} // namespace

CapabilityTable::CapabilityTable(std::vector<ValueStatistics> values, int32_t runs, const StatusColors& colors,
                                 const ReportPage& page)
    : m_values(std::move(values)), m_runs(runs), m_colors(colors), m_grid(page, Columns())
{
    // The values that are not capable first, the worst at the top; the others in the show's order.
    const auto capable = std::stable_partition(m_values.begin(), m_values.end(), NotCapable);
    // The partition puts the not-capable values first, and sorting only that part by ascending Cpk
    // puts the worst at the top. For example, Cpk values 1.5, 0.9, none, 1.2 end as 0.9, 1.2, 1.5,
    // none. Every value in that part has a Cpk, so the dereference always has one.
    std::stable_sort(m_values.begin(), capable,
                     [](const ValueStatistics& a, const ValueStatistics& b) { return *a.cpk < *b.cpk; });
}

int CapabilityTable::PageCount() const
{
    return m_grid.PageCount(m_values.size());
}

void CapabilityTable::Draw(QPainter& painter, int index) const
{
    // Only the first page carries the run count and the ordering note; later pages get the
    // continuation title.
    const QString title = index == 0 ? ResText(res::kCapabilityTitle, {std::to_string(m_runs)}) + QStringLiteral("  ") +
                                           ResText(res::kCapabilityOrder)
                                     : ResText(res::kCapabilityContinued);
    m_grid.Draw(painter, index, title, m_values.size(), ResText(res::kNoValues),
                [&](size_t row, double top) { DrawRow(painter, m_values[row], top); });
}

void CapabilityTable::DrawRow(QPainter& painter, const ValueStatistics& value, double top) const
{
    QColor cpkFill(Qt::transparent);
    if (NotCapable(value)) {
        // A Cpk below 1.0 gets the error colour, and one from 1.0 up to 1.33 gets the warning
        // colour. The band is filled before any text is drawn, so the text stays on top.
        cpkFill = ToQColor(*value.cpk < 1.0 ? m_colors.error : m_colors.warning);
        painter.fillRect(m_grid.ColumnBand(kCpk, top), cpkFill);
    }
    // Mean and standard deviation get one decimal more than the value; the bounds keep its
    // decimals.
    const int decimals = value.decimals;
    const std::array<QString, kColumnCount> texts = {
        QString::fromStdString(value.key.slide),
        QString::fromStdString(value.key.icon),
        QString::number(value.key.row),
        QString::number(value.key.column),
        QString::number(value.n),
        Figure(value.mean, decimals + 1),
        Figure(value.stdev, decimals + 1),
        Figure(value.lower, decimals),
        Figure(value.upper, decimals),
        Index(value.cp),
        Index(value.cpk),
    };
    for (size_t i = 0; i < kColumnCount; ++i) {
        // Only the filled Cpk cell takes a pen matched to its fill; every other cell is drawn in
        // black.
        painter.setPen(i == kCpk && NotCapable(value) ? ReportPage::TextColorOn(cpkFill) : QColor(Qt::black));
        m_grid.DrawCell(painter, i, top, texts[i]);
    }
}

} // namespace zel::detail

/*
 * Draws the trend window from figures worked out elsewhere. frmTrend::Show throws away the
 * previous charts and builds one TrendChart and one figures label per value under a bold title. It
 * marks drift points only when the value has a mean. TrendChart keeps copies of what SetChart
 * gives it and publishes the points and limits as the "traceFields" property. On each paint it
 * sizes its scale from the data, then lays down bands, limit and mean lines, a caption, the joined
 * points, and status-coloured dots on top.
 */
#include "monitor/frmTrend.h"

#include "controls/OleColor.h"
#include "controls/ResourceText.h"
#include "document/Evaluation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zel {

namespace {

constexpr int32_t kResCaption = 30460;
constexpr int32_t kResClose = 30462;
constexpr int32_t kResReportColumn = 30422;  // 30422..30427: the report's columns 0..5
constexpr const char* kDriftWord = "Trend";
constexpr int kChartHeight = 120;
constexpr int kChartWidth = 460;
constexpr int kPointRadius = 4;

// A missing number becomes an invalid QVariant, so the trace shows a gap rather than a zero.
QVariant TraceNumber(const std::optional<double>& number)
{
    return number ? QVariant(*number) : QVariant();
}

// Always two decimals, whatever the value's own precision; "-" when there is no index.
QString Capability(const std::optional<double>& index)
{
    if (!index)
        return QStringLiteral("-");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *index);
    return QString::fromLatin1(text);
}

QString Figure(const std::optional<double>& number, int decimals)
{
    return number ? QString::fromStdString(FormatDecimals(*number, decimals)) : QStringLiteral("-");
}

QColor Lighter(int32_t color, int percent)
{
    // Mixed with white, so a band reads as a zone and the points stay in front.
    const QColor base = ToQColor(color);
    // Keeps `percent` of the colour's distance from white, in integer steps. For example, channel
    // 0 at 35 gives 255 - 255*35/100 = 255 - 89 = 166. At 100 the colour is unchanged, and at 0 it
    // is white.
    const auto mix = [percent](int c) { return 255 - (255 - c) * percent / 100; };
    return QColor(mix(base.red()), mix(base.green()), mix(base.blue()));
}

} // namespace

QString TrendStatsText(const ValueStatistics& value, bool drift)
{
    const int decimals = value.decimals;
    // The first arg fills %1 with n; the multi-argument arg then fills %2 to %5 in order.
    QString text = QStringLiteral("n %1  mean %2  s %3  Cp %4  Cpk %5")
                       .arg(value.n)
                       .arg(Figure(value.mean, decimals), Figure(value.stdev, decimals), Capability(value.cp),
                            Capability(value.cpk));
    if (drift)
        text += QStringLiteral("  ") + QLatin1String(kDriftWord);
    return text;
}

TrendChart::TrendChart(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(kChartWidth, kChartHeight);
    // paintEvent fills its whole rectangle white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrendChart::SetChart(const ValueStatistics& value, const std::vector<bool>& drift,
                          const std::array<int32_t, 4>& statusColors)
{
    m_value = value;
    m_drift = drift;
    m_colors = statusColors;
    QVariantList points;
    for (const auto& point : value.points)
        points.push_back(TraceNumber(point));
    setProperty("traceFields", QVariantMap{{QStringLiteral("points"), points},
                                           {QStringLiteral("lower"), TraceNumber(value.lower)},
                                           {QStringLiteral("upper"), TraceNumber(value.upper)}});
    // Only schedules a repaint; paintEvent reads the members stored above.
    update();
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The 56-pixel left margin holds the numbers that level() prints right-aligned beside each
    // line.
    const QRectF plot = QRectF(rect()).adjusted(56, 8, -10, -8);

    // The scale takes in the points, the bounds and the mean, with a margin.
    std::vector<double> ys;
    for (const auto& point : m_value.points)
        if (point)
            ys.push_back(*point);
    for (const auto& bound : {m_value.lower, m_value.upper, m_value.mean})
        if (bound)
            ys.push_back(*bound);
    // With only an upper limit, the OK zone runs from 0, so 0 must be on the scale.
    if (m_value.upper && !m_value.lower)
        ys.push_back(0);  // a zone starts at 0
    if (ys.empty())
        ys.push_back(0);
    double low = *std::min_element(ys.begin(), ys.end());
    double high = *std::max_element(ys.begin(), ys.end());
    // Keeps high above low, so yOf never divides by zero. For points at 2 and 10, span 8 gives a
    // scale of 1.2 to 10.8. For all points at 5, span max(5, 1) = 5 gives 4.5 to 5.5.
    const double span = high > low ? high - low : std::max(std::fabs(high), 1.0);
    low -= span * 0.1;
    high += span * 0.1;
    // Maps low to the plot's bottom edge and high to its top, since screen y grows downward.
    const auto yOf = [&](double y) { return plot.bottom() - (y - low) / (high - low) * plot.height(); };
    // Missing points still take their slot, so x spacing follows run order. A single slot is
    // centred.
    const size_t count = std::max<size_t>(m_value.points.size(), 1);
    const auto xOf = [&](size_t i) {
        return count == 1 ? plot.center().x() : plot.left() + plot.width() * static_cast<double>(i) / (count - 1);
    };

    // Bands: beyond the limits the error colour, the warning zone the warning colour, inside the OK colour.
    const auto band = [&](double from, double to, const QColor& color) {
        // Clamped to the plot, and skipped when nothing is left. The order of from and to does not
        // matter.
        const double top = std::clamp(yOf(std::max(from, to)), plot.top(), plot.bottom());
        const double bottom = std::clamp(yOf(std::min(from, to)), plot.top(), plot.bottom());
        if (bottom > top)
            painter.fillRect(QRectF(plot.left(), top, plot.width(), bottom - top), color);
    };
    // With no lower limit, the upper limit's OK band reaches down to 0.
    const double lowerEdge = m_value.lower ? *m_value.lower : (m_value.upper ? 0.0 : low);
    if (m_value.upper) {
        band(*m_value.upper, high, Lighter(m_colors[3], 35));
        // Without warnUpper this band has zero height and is not drawn.
        band(m_value.warnUpper.value_or(*m_value.upper), *m_value.upper, Lighter(m_colors[2], 45));
        // The OK band spans the warning limits, or falls back to the hard limits where those are
        // missing.
        band(m_value.warnLower.value_or(lowerEdge), m_value.warnUpper.value_or(*m_value.upper),
             Lighter(m_colors[1], 25));
    }
    if (m_value.lower) {
        band(low, *m_value.lower, Lighter(m_colors[3], 35));
        // Drawn after the OK band, so the lower warning zone paints over any overlap with it.
        band(*m_value.lower, m_value.warnLower.value_or(*m_value.lower), Lighter(m_colors[2], 45));
    }
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(plot);

    // Limits, mean and their numbers at the left.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Draws the line across the plot and its value right-aligned in the left margin, in a 16-pixel
    // box centred on the line.
    const auto level = [&](const std::optional<double>& y, const QPen& pen) {
        if (!y)
            return;
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), yOf(*y)), QPointF(plot.right(), yOf(*y)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, yOf(*y) - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(FormatDecimals(*y, m_value.decimals)));
    };
    level(m_value.upper, QPen(QColor(176, 0, 0), 1.5));
    level(m_value.lower, QPen(QColor(176, 0, 0), 1.5));
    level(m_value.mean, QPen(QColor(0, 64, 192), 1.5, Qt::DashLine));

    // Which of the icon's values this is: its report row and column.
    painter.setPen(QColor(64, 64, 64));
    // The column is clamped to 0..5 only to pick one of the six column texts; the raw row and
    // column follow it.
    painter.drawText(plot.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1 %2/%3")
                         .arg(ResText(kResReportColumn + std::clamp<int>(m_value.key.column, 0, 5)))
                         .arg(m_value.key.row)
                         .arg(m_value.key.column));

    // The points joined in time order, each in its status colour; drift outlined.
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    QPainterPath path;
    bool started = false;
    // Missing points are skipped, so the line joins straight across the gap. The first point
    // present starts the path.
    for (size_t i = 0; i < m_value.points.size(); ++i) {
        if (!m_value.points[i])
            continue;
        const QPointF at(xOf(i), yOf(*m_value.points[i]));
        if (started)
            path.lineTo(at);
        else
            path.moveTo(at);
        started = true;
    }
    painter.drawPath(path);
    // A second pass, so the dots lie over the joining line.
    for (size_t i = 0; i < m_value.points.size(); ++i) {
        if (!m_value.points[i])
            continue;
        const QPointF at(xOf(i), yOf(*m_value.points[i]));
        // A point without a status takes status 0; the clamp keeps the index within the four
        // colours.
        const int16_t status = i < m_value.statuses.size() ? m_value.statuses[i] : int16_t{0};
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(ToQColor(m_colors[static_cast<size_t>(std::clamp<int16_t>(status, 0, 3))]));
        painter.drawEllipse(at, kPointRadius, kPointRadius);
        // Drift points get a heavier ring 3 pixels outside the dot.
        if (i < m_drift.size() && m_drift[i]) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawEllipse(at, kPointRadius + 3, kPointRadius + 3);
        }
    }
}

// Qt::Tool makes a tool window of the owner, which stays above it.
frmTrend::frmTrend(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(ResText(kResCaption));
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    layout->addWidget(lblTitle);
    m_charts = new QWidget(this);
    new QVBoxLayout(m_charts);
    // Zero margins keep the charts in line with the title and the button row.
    m_charts->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_charts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = new QPushButton(ResText(kResClose), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // close() only hides the window, since delete-on-close is not set, so the follower can fill
    // and show it again.
    QObject::connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmTrend::Show(const QString& title, const std::vector<ValueStatistics>& values,
                    const std::array<int32_t, 4>& statusColors)
{
    lblTitle->setText(title);
    // Another icon may have another number of values: the controls are made afresh.
    for (QWidget* control : picChart)
        delete control;
    for (QWidget* control : lblStats)
        delete control;
    picChart.clear();
    lblStats.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        const ValueStatistics& value = values[i];
        const QString index = QStringLiteral("(%1)").arg(i + 1);
        auto* chart = new TrendChart(m_charts);
        chart->setObjectName(QStringLiteral("picChart") + index);
        // Without a mean there is nothing to measure drift from, so every flag is false. The flags
        // keep one per point.
        const std::vector<bool> drift =
            value.mean ? DriftPoints(value.points, *value.mean) : std::vector<bool>(value.points.size(), false);
        chart->SetChart(value, drift, statusColors);
        // The figures line gets the drift word when any point is flagged.
        auto* stats = new QLabel(TrendStatsText(value, std::find(drift.begin(), drift.end(), true) != drift.end()),
                                 m_charts);
        stats->setObjectName(QStringLiteral("lblStats") + index);
        m_charts->layout()->addWidget(chart);
        m_charts->layout()->addWidget(stats);
        picChart.push_back(chart);
        lblStats.push_back(stats);
    }
    // Resizes the window to the new number of charts. Show is called only when hidden, and raise
    // brings it forward either way.
    adjustSize();
    if (!isVisible())
        show();
    raise();
}

void frmTrend::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window just as the close button does; other keys go to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zel

// What every page of the run report shares: the paper, the margins and the
// header and footer bands, the fonts, and millimetres and points turned into
// the PDF writer's device units. Pages are portrait or landscape; the body is
// the area between header and footer.
#pragma once

#include "controls/ResourceText.h"
#include "report/RunReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;
class QPaintDevice;

namespace zel::detail {

// The texts around one page's body.
struct PageTexts {
    QString headerLeft;
    QString headerRight;
    QString footerLeft;
};

// Widths of texts in one font on one device, each text measured once: the
// rows of a long table repeat most of their texts.
class TextMeasure {
public:
    TextMeasure(const QFont& font, const QPaintDevice* device) : m_metrics(font, device) {}
    const QFontMetricsF& Metrics() const { return m_metrics; }
    double Width(const QString& text) const;

private:
    QFontMetricsF m_metrics;
    mutable QHash<QString, double> m_widths;
};

class ReportPage {
public:
    // `device` is the PDF writer: texts are measured in its units.
    ReportPage(PaperSize paper, const QPaintDevice& device);

    const QPageSize& PageSize() const { return m_pageSize; }
    int Resolution() const { return m_resolution; }
    double Mm(double mm) const { return mm / 25.4 * m_resolution; }
    double Points(double points) const { return points / 72.0 * m_resolution; }

    // The body of a page of that orientation, in device units.
    QRectF Body(QPageLayout::Orientation orientation) const;

    // The report's fonts, in points.
    static QFont Font(double points, bool bold = false);
    double LineHeight(const QFont& font) const;
    TextMeasure Measure(const QFont& font) const { return TextMeasure(font, &m_device); }
    double TextWidth(const QFont& font, const QString& text) const;

    // Header (texts over a rule) and footer (a rule, the left text, "Page n of m").
    void DrawFrame(QPainter& painter, QPageLayout::Orientation orientation, const PageTexts& texts, int page,
                   int pages) const;

    // Black or white, whichever reads better on the fill.
    static QColor TextColorOn(const QColor& fill);
    // Draws the text as one line in the rectangle (line breaks become blanks),
    // aligned as asked, cut short with an ellipsis when it does not fit. The
    // painter's font must be the one `measure` measures.
    static void DrawTextLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
                             const TextMeasure& measure);
    // The same in the painter's font.
    static void DrawTextLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

private:
    QSizeF PageSizeDevice(QPageLayout::Orientation orientation) const;

    QPageSize m_pageSize;
    const QPaintDevice& m_device;
    int m_resolution;
};

// The status as the monitor names a run's end: "Not evaluated", "OK",
// "Warning", "Out of tolerance"; the report names values' statuses so too.
QString StatusText(int16_t status);

} // namespace zel::detail

/*
 * Turns millimetres and points into the paint device's units and places the body between fixed
 * margins and the header and footer bands. It draws each page's frame of texts, rules and page
 * number, and places single lines of text by hand from font metrics, caching the widths of texts
 * already measured. StatusText maps a status to the monitor's wording.
 */
#include "report/ReportPage.h"

#include "platform/modStringRes.h"
#include "report/ReportStrings.h"
#include "report/ShowValues.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace zel::detail {

namespace {

constexpr double kMarginMm = 12;
constexpr double kHeaderMm = 10;  // band above the body: texts and rule
constexpr double kFooterMm = 8;   // band below the body
constexpr double kFrameFontPoints = 8;
const QColor kRuleColor(128, 128, 128);

} // namespace

// Any paper other than Letter becomes A4. The vertical logical DPI serves for both axes in Mm and
// Points.
ReportPage::ReportPage(PaperSize paper, const QPaintDevice& device)
    : m_pageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4), m_device(device),
      m_resolution(device.logicalDpiY())
{
}

double ReportPage::LineHeight(const QFont& font) const
{
    // Metrics bound to the device, so the spacing comes out in device units, not screen pixels.
    return QFontMetricsF(font, &m_device).lineSpacing();
}

double ReportPage::TextWidth(const QFont& font, const QString& text) const
{
    return QFontMetricsF(font, &m_device).horizontalAdvance(text);
}

QSizeF ReportPage::PageSizeDevice(QPageLayout::Orientation orientation) const
{
    const QSizeF points = m_pageSize.sizePoints();
    const QSizeF device(Points(points.width()), Points(points.height()));
    // Landscape swaps width and height of the portrait size.
    return orientation == QPageLayout::Landscape ? device.transposed() : device;
}

QRectF ReportPage::Body(QPageLayout::Orientation orientation) const
{
    const QSizeF page = PageSizeDevice(orientation);
    return QRectF(QPointF(Mm(kMarginMm), Mm(kMarginMm + kHeaderMm)),
                  QPointF(page.width() - Mm(kMarginMm), page.height() - Mm(kMarginMm + kFooterMm)));
}

QFont ReportPage::Font(double points, bool bold)
{
    // Arial is Liberation Sans where the Microsoft fonts are not installed: the same metrics.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void ReportPage::DrawFrame(QPainter& painter, QPageLayout::Orientation orientation, const PageTexts& texts, int page,
                           int pages) const
{
    const QRectF body = Body(orientation);
    const double gap = Mm(1.5);
    // Save and restore keep this font and pen from leaking into the caller's painting.
    painter.save();
    painter.setFont(Font(kFrameFontPoints));
    painter.setPen(Qt::black);
    const double textHeight = LineHeight(painter.font());

    // The header rect is the header band inset by the gap at top and bottom; both texts sit on its
    // bottom edge.
    const QRectF header(body.left(), body.top() - Mm(kHeaderMm) + gap, body.width(), Mm(kHeaderMm) - 2 * gap);
    const QRectF headerHalf(header.left(), header.bottom() - textHeight, header.width() / 2, textHeight);
    DrawTextLine(painter, headerHalf, Qt::AlignLeft | Qt::AlignBottom, texts.headerLeft);
    DrawTextLine(painter, headerHalf.translated(header.width() / 2, 0), Qt::AlignRight | Qt::AlignBottom,
               texts.headerRight);

    const QRectF footer(body.left(), body.bottom() + gap, body.width(), Mm(kFooterMm) - gap);
    const QRectF footerLine(footer.left(), footer.top() + gap, footer.width(), textHeight);
    const QString pageText = ResText(res::kPageOfPages, {std::to_string(page), std::to_string(pages)});
    // Room for the page text plus 4 mm is taken from the left footer text, so a long left text is
    // cut short before it reaches the page number.
    const double pageWidth = TextWidth(painter.font(), pageText) + Mm(4);
    DrawTextLine(painter, footerLine.adjusted(0, 0, -pageWidth, 0), Qt::AlignLeft | Qt::AlignTop, texts.footerLeft);
    DrawTextLine(painter, footerLine, Qt::AlignRight | Qt::AlignTop, pageText);

    painter.setPen(QPen(kRuleColor, Mm(0.2)));
    // The header rule runs halfway through the gap under the header texts; the footer rule lies
    // one gap below the body.
    painter.drawLine(QPointF(header.left(), header.bottom() + gap / 2), QPointF(header.right(), header.bottom() + gap / 2));
    painter.drawLine(QPointF(footer.left(), footer.top()), QPointF(footer.right(), footer.top()));
    painter.restore();
}

QColor ReportPage::TextColorOn(const QColor& fill)
{
    // Perceived brightness (ITU-R BT.601 weights).
    const double brightness = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    // Example: pure blue gives 0.114 and takes white; pure green gives 0.587 and takes black.
    return brightness < 0.45 ? Qt::white : Qt::black;
}

double TextMeasure::Width(const QString& text) const
{
    // m_widths is mutable, so the const Width can fill the cache. Elided texts are cached too.
    const auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return *known;
    const double width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

void ReportPage::DrawTextLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text)
{
    // A fresh TextMeasure per call, so this overload caches nothing across calls.
    DrawTextLine(painter, rect, alignment, text, TextMeasure(painter.font(), painter.device()));
}

void ReportPage::DrawTextLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
                              const TextMeasure& measure)
{
    // Placed by hand rather than laid out by QPainter: a report draws tens of
    // thousands of cells, and text layout in a rectangle costs many times more.
    const QFontMetricsF& metrics = measure.Metrics();
    QString line = text;
    // Both kinds of line break become blanks, so "\r\n" becomes two blanks.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    double width = measure.Width(line);
    if (width > rect.width()) {
        // The elided text is measured again, so right and centre alignment use its real width.
        line = metrics.elidedText(line, Qt::ElideRight, rect.width());
        width = measure.Width(line);
    }
    double x = rect.left();
    // AlignRight wins over AlignHCenter; with neither, the text starts at the left edge.
    if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    // By default the baseline sits one ascent below the top; AlignBottom puts the descent on the
    // bottom edge, and AlignVCenter centres ascent minus descent.
    double baseline = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - metrics.descent();
    else if (alignment & Qt::AlignVCenter)
        baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(x, baseline), line);
}

QString StatusText(int16_t status)
{
    // The resource is kRunEndedEmpty offset by ReportedStatus(status).
    return ResText(res::kRunEndedEmpty + ReportedStatus(status));
}

} // namespace zel::detail

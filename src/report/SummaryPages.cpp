/*
 * Lays out and draws the run report's summary pages. The constructor gathers the facts, the run's
 * status, the count of values per status and the thumbnail cell size once. LayoutHead stacks the
 * first page's parts from the body's top, and the room left below them sets how many thumbnails
 * the first page holds, which with the per-page count gives PageCount and the slides each page
 * shows. Draw paints the head on page 0 and a grid of slide thumbnails on every page. Each caption
 * names the slide's page, which depends on PageCount.
 */
#include "report/SummaryPages.h"

#include "controls/OleColor.h"
#include "document/SlideShow.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"
#include "report/ReportStrings.h"
#include "report/ShowValues.h"
#include "report/SlidePainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zel::detail {

namespace {

constexpr double kTitlePoints = 18;
constexpr double kTextPoints = 10;
constexpr double kCaptionPoints = 8;
constexpr double kResultPoints = 13;
constexpr double kCountPoints = 12;
constexpr double kLabelWidthMm = 38;
constexpr double kResultBoxMm = 10;
constexpr double kCountBoxMm = 13;
constexpr double kStatusMarkMm = 3;
constexpr int kContentsColumns = 4;
const QColor kFrameColor(128, 128, 128);
const QColor kPageNumberColor(96, 96, 96);

// Frames and fills the box, then centres the text in the colour ReportPage picks for that fill;
// the painter is left with that pen and brush, so callers set their own afterwards.
void FillWithText(QPainter& painter, const QRectF& box, const QColor& fill, const QFont& font, const QString& text,
                  double lineWidth)
{
    painter.setPen(QPen(kFrameColor, lineWidth));
    painter.setBrush(fill);
    painter.drawRect(box);
    painter.setFont(font);
    painter.setPen(ReportPage::TextColorOn(fill));
    ReportPage::DrawTextLine(painter, box, Qt::AlignCenter, text);
}

} // namespace

SummaryPages::SummaryPages(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                           const ReportPage& page, double slideAspectRatio)
    : m_show(show), m_page(page), m_colors(options.colors), m_body(page.Body(QPageLayout::Portrait))
{
    // Only facts with text become rows, so an empty description or station leaves no blank line;
    // the order of the calls below is the printed order.
    const auto add = [this](int32_t label, const std::string& text) {
        if (!text.empty())
            m_facts.emplace_back(ResText(label), QString::fromStdString(text));
    };
    add(res::kShowLabel, show.Name());
    add(res::kDescriptionLabel, show.Description());
    add(res::kCustomerLabel, show.Customer());
    // The label tells whether the time came from the history record or is the file's save time.
    if (run.time)
        add(run.timeFromRecord ? res::kInspectedLabel : res::kFileSavedLabel,
            Regional::Current().FormatGeneralDate(*run.time));
    add(res::kStationLabel, run.station);
    if (run.recordId)
        add(res::kHistoryLabel,
            FormatResString(res::kRecordInFolder, {std::to_string(*run.recordId), run.historyFolder}));

    // The run's own tolerance and status text take precedence; without them the show's worst
    // tolerance and its standard status text are used.
    m_status = run.tolerance.value_or(show.WorstTolerance());
    m_statusText = run.statusText ? QString::fromStdString(*run.statusText) : StatusText(m_status);
    // Each value adds one to the count of its reported status; m_counts holds statuses 0 to 3.
    for (const ShowValue& entry : ListValues(show))
        ++m_counts[static_cast<size_t>(ReportedStatus(entry.value->Tolerance()))];

    m_gap = page.Mm(4);
    // Four columns share the width less the three gaps between them: a 180 mm body with 4 mm gaps
    // gives cells (180 - 12) / 4 = 42 mm wide, and a 4:3 slide then gives a 31.5 mm picture; a
    // cell adds 1 mm, two caption lines and the gap beneath.
    m_cellWidth = (m_body.width() - (kContentsColumns - 1) * m_gap) / kContentsColumns;
    m_pictureHeight = m_cellWidth / slideAspectRatio;
    m_cellHeight = m_pictureHeight + page.Mm(1) + 2 * page.LineHeight(ReportPage::Font(kCaptionPoints)) + m_gap;
}

SummaryPages::Head SummaryPages::LayoutHead() const
{
    Head head;
    double y = m_body.top();
    // Each part spans the body's width at the running y; the space after it moves y on but is not
    // part of the returned box.
    const auto take = [&](double height, double spaceAfter) {
        const QRectF part(m_body.left(), y, m_body.width(), height);
        y += height + spaceAfter;
        return part;
    };
    const double text = m_page.LineHeight(ReportPage::Font(kTextPoints));
    const double heading = m_page.LineHeight(ReportPage::Font(kTextPoints, true));
    head.title = take(m_page.LineHeight(ReportPage::Font(kTitlePoints, true)), m_page.Mm(4));
    head.facts = take(text * static_cast<double>(m_facts.size()), m_page.Mm(4));
    head.result = take(m_page.Mm(kResultBoxMm), m_page.Mm(6));
    head.countsHeading = take(heading, m_page.Mm(1.5));
    head.counts = take(m_page.Mm(kCountBoxMm), m_page.Mm(7));
    head.contentsHeading = take(heading, m_page.Mm(2));
    head.height = y - m_body.top();
    return head;
}

int SummaryPages::ThumbnailsFitting(double height) const
{
    // m_cellHeight ends with a gap the last row does not need, so one gap is added before
    // dividing: 200 mm with 4 mm gaps and 51 mm cells gives floor(204 / 51) = 4 rows, 16
    // thumbnails. A head taller than the body gives a negative quotient, clamped to no rows.
    const int rows = std::max(0, static_cast<int>(std::floor((height + m_gap) / m_cellHeight)));
    return rows * kContentsColumns;
}

int SummaryPages::ThumbnailsOnFirstPage() const
{
    return ThumbnailsFitting(m_body.height() - LayoutHead().height);
}

int SummaryPages::ThumbnailsPerPage() const
{
    // At least one per page, so PageCount never divides by zero and each later page moves on by at
    // least one slide.
    return std::max(1, ThumbnailsFitting(m_body.height()));
}

int SummaryPages::PageCount() const
{
    const int slides = m_show.Slides().Count();
    const int onFirst = ThumbnailsOnFirstPage();
    if (slides <= onFirst)
        return 1;
    const int perPage = ThumbnailsPerPage();
    // Ceiling division of the slides left after the first page: 30 slides, 8 on the first page and
    // 20 per page give 1 + (22 + 19) / 20 = 3 pages.
    return 1 + (slides - onFirst + perPage - 1) / perPage;
}

void SummaryPages::Draw(QPainter& painter, int index, SlidePainter& slides) const
{
    const int onFirst = ThumbnailsOnFirstPage();
    if (index == 0) {
        const Head head = LayoutHead();
        DrawHead(painter, head);
        DrawContents(painter, m_body.adjusted(0, head.height, 0, 0), 1, onFirst, slides);
        return;
    }
    const int perPage = ThumbnailsPerPage();
    // Later pages continue after the first page's slides: with 8 there and 20 per page, page 2
    // starts at slide 1 + 8 + 20 = 29.
    DrawContents(painter, m_body, 1 + onFirst + (index - 1) * perPage, perPage, slides);
}

void SummaryPages::DrawHead(QPainter& painter, const Head& head) const
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(ReportPage::Font(kTitlePoints, true));
    ReportPage::DrawTextLine(painter, head.title, Qt::AlignLeft | Qt::AlignTop, ResText(res::kReportTitle));

    const QFont text = ReportPage::Font(kTextPoints);
    const QFont bold = ReportPage::Font(kTextPoints, true);
    const double line = m_page.LineHeight(text);
    const double labelWidth = m_page.Mm(kLabelWidthMm);
    double y = head.facts.top();
    for (const auto& [label, value] : m_facts) {
        const QRectF row(head.facts.left(), y, head.facts.width(), line);
        painter.setFont(text);
        // Moving the right edge by labelWidth minus the row's width leaves a box exactly
        // labelWidth wide at the left; the bold value takes the rest of the row.
        ReportPage::DrawTextLine(painter, row.adjusted(0, 0, labelWidth - row.width(), 0), Qt::AlignLeft | Qt::AlignTop,
                               label);
        painter.setFont(bold);
        ReportPage::DrawTextLine(painter, row.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, value);
        y += line;
    }

    painter.setFont(text);
    ReportPage::DrawTextLine(painter, head.result.adjusted(0, 0, labelWidth - head.result.width(), 0),
                             Qt::AlignLeft | Qt::AlignVCenter, ResText(res::kResultLabel));
    FillWithText(painter, head.result.adjusted(labelWidth, 0, 0, 0), ToQColor(m_colors.ForStatus(m_status)),
                 ReportPage::Font(kResultPoints, true), m_statusText, m_page.Mm(0.3));

    // FillWithText left the pen in the fill's text colour, so black is set again; the same follows
    // DrawCounts, which leaves the pen of its last cell.
    painter.setPen(Qt::black);
    painter.setFont(bold);
    ReportPage::DrawTextLine(painter, head.countsHeading, Qt::AlignLeft | Qt::AlignTop, ResText(res::kValuesByStatus));
    DrawCounts(painter, head.counts);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    ReportPage::DrawTextLine(painter, head.contentsHeading, Qt::AlignLeft | Qt::AlignTop, ResText(res::kContents));
    painter.restore();
}

void SummaryPages::DrawCounts(QPainter& painter, const QRectF& area) const
{
    // Worst first, as a reader looks for problems; then the total.
    const int16_t order[] = {3, 2, 1, 0};
    // Four status cells and a total cell of equal width; the total sums the four counts as they
    // are drawn, so its cell must come last, and it stays white.
    const int cells = 5;
    const double width = area.width() / cells;
    const QFont label = ReportPage::Font(kCaptionPoints);
    const QFont count = ReportPage::Font(kCountPoints, true);
    const double labelHeight = m_page.LineHeight(label) + m_page.Mm(1);
    int total = 0;
    for (int i = 0; i < cells; ++i) {
        const QRectF cell(area.left() + i * width, area.top(), width, area.height());
        QString caption;
        int number = 0;
        QColor fill = Qt::white;
        if (i < 4) {
            const int16_t status = order[i];
            caption = StatusText(status);
            number = m_counts[static_cast<size_t>(status)];
            total += number;
            fill = ToQColor(m_colors.ForStatus(status));
        } else {
            caption = ResText(res::kTotal);
            number = total;
        }
        painter.setPen(QPen(kFrameColor, m_page.Mm(0.2)));
        painter.setBrush(fill);
        painter.drawRect(cell);
        painter.setPen(ReportPage::TextColorOn(fill));
        painter.setFont(label);
        ReportPage::DrawTextLine(painter, cell.adjusted(m_page.Mm(1.5), m_page.Mm(1), -m_page.Mm(1.5), 0),
                               Qt::AlignLeft | Qt::AlignTop, caption);
        painter.setFont(count);
        // The count is right-aligned and vertically centred in the part of the cell below the
        // caption line and its 1 mm.
        ReportPage::DrawTextLine(painter, cell.adjusted(m_page.Mm(1.5), labelHeight, -m_page.Mm(1.5), 0),
                                 Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
    }
}

void SummaryPages::DrawContents(QPainter& painter, const QRectF& area, int first, int count,
                                SlidePainter& slides) const
{
    const QFont caption = ReportPage::Font(kCaptionPoints);
    const QFont captionBold = ReportPage::Font(kCaptionPoints, true);
    const double line = m_page.LineHeight(caption);
    const double mark = m_page.Mm(kStatusMarkMm);
    // Slides are numbered from 1 and the last page stops at the slide count; a count of 0, when
    // the first page has no room, makes last less than first, so nothing is drawn.
    const int last = std::min(m_show.Slides().Count(), first + count - 1);
    // Slide `number` is given page PageCount() + number, one page per slide after the summary
    // pages: with 3 summary pages slide 5 is listed on page 8.
    const int firstSlidePage = PageCount() + 1;
    for (int number = first; number <= last; ++number) {
        const Slide& slide = m_show.Slides().Item(number);
        const int cell = number - first;
        // Cells fill rows of four from the left: cell 5 is in the second row, second column.
        const QPointF corner(area.left() + (cell % kContentsColumns) * (m_cellWidth + m_gap),
                             area.top() + (cell / kContentsColumns) * m_cellHeight);
        const QRectF picture(corner, QSizeF(m_cellWidth, m_pictureHeight));
        slides.Draw(slide, painter, picture);

        painter.save();
        painter.setPen(QPen(kFrameColor, m_page.Mm(0.2)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture);
        const double top = picture.bottom() + m_page.Mm(1);
        // The status mark is centred vertically on the caption line and coloured by the slide's
        // worst tolerance.
        const QRectF markBox(corner.x(), top + (line - mark) / 2, mark, mark);
        painter.setBrush(ToQColor(m_colors.ForStatus(slide.WorstTolerance())));
        painter.drawRect(markBox);
        painter.setPen(Qt::black);
        painter.setFont(captionBold);
        ReportPage::DrawTextLine(painter, QRectF(markBox.right() + m_page.Mm(1.5), top, m_cellWidth - mark - m_page.Mm(1.5), line),
                               Qt::AlignLeft | Qt::AlignTop,
                               QString::number(number) + QStringLiteral("  ") + QString::fromStdString(slide.Name()));
        painter.setFont(caption);
        painter.setPen(kPageNumberColor);
        ReportPage::DrawTextLine(painter, QRectF(corner.x(), top + line, m_cellWidth, line), Qt::AlignLeft | Qt::AlignTop,
                                 ResText(res::kContentsPage, {std::to_string(firstSlidePage + number - 1)}));
        painter.restore();
    }
}

} // namespace zel::detail

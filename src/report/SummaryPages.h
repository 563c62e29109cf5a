// The first page of the run report, and as many pages after it as its
// contents need: the show, the run's time, station and history record, the
// result in its status colour, the counts of values per status, and a small
// picture of every slide with the page it is printed on.
#pragma once

#include "report/ReportPage.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

class QPainter;

namespace zel {
class SlideShow;
}

namespace zel::detail {

class SlidePainter;

class SummaryPages {
public:
    // The slides' pages follow the summary pages; the contents give their numbers.
    SummaryPages(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                 const ReportPage& page, double slideAspectRatio);

    int PageCount() const;
    // Draws the body of summary page `index` (0 is the first page).
    void Draw(QPainter& painter, int index, SlidePainter& slides) const;

private:
    // Where the first page's parts go, top to bottom.
    struct Head {
        QRectF title, facts, result, countsHeading, counts, contentsHeading;
        double height = 0;
    };
    Head LayoutHead() const;
    void DrawHead(QPainter& painter, const Head& head) const;
    void DrawCounts(QPainter& painter, const QRectF& area) const;
    // The slides from `first` (1-based), as many as fit, in rows from the area's top.
    void DrawContents(QPainter& painter, const QRectF& area, int first, int count, SlidePainter& slides) const;
    int ThumbnailsFitting(double height) const;
    int ThumbnailsOnFirstPage() const;
    int ThumbnailsPerPage() const;

    const SlideShow& m_show;
    const ReportPage& m_page;
    StatusColors m_colors;
    QRectF m_body;
    std::vector<std::pair<QString, QString>> m_facts;  // label, text
    int16_t m_status;
    QString m_statusText;
    std::array<int, 4> m_counts{};  // values per status 0..3
    double m_cellWidth = 0;
    double m_pictureHeight = 0;
    double m_cellHeight = 0;
    double m_gap = 0;
};

} // namespace zel::detail

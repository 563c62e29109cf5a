// Draws slides onto a report page through the monitor's own slide area: the
// host and its icon windows paint themselves onto the page's painter, scaled,
// so pictures, leaders and texts stay vectors (a bitmap picture stays a
// bitmap) and the page shows what the monitor shows, not a screenshot.
#pragma once

#include "report/RunReport.h"
#include "view/SlideArea.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;

namespace zel {
class Slide;
}

namespace zel::detail {

class SlidePainter {
public:
    // The slide area gets the size `paperInches` has on a screen of the
    // host's resolution, so that a slide drawn at full size on paper keeps
    // the sizes the monitor gives it in twips.
    SlidePainter(QSizeF paperInches, const StatusColors& colors, const StatusDisplay& display = {});

    QSize HostPixels() const { return m_hostPixels; }
    // Width over height of the slide area.
    double AspectRatio() const;

    // Draws the slide scaled to fit the target (top left), keeping its proportions.
    void Draw(const Slide& slide, QPainter& painter, const QRectF& target);

private:
    void DeleteUnloadedIconWindows();

    SlideArea m_area;
    QSize m_hostPixels;
};

} // namespace zel::detail

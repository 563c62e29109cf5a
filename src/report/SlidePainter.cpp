#include "report/SlidePainter.h"

#include "controls/PictureBox.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zel::detail {

namespace {

// The monitor's slide area: Arial bold italic, 24 points on every screen but
// one 640 pixels wide.
void StyleAsMonitor(PictureBox& host)
{
    host.SetFontName(QStringLiteral("Arial"));
    host.SetFontSize(24);
    host.SetFontBold(true);
    host.SetFontItalic(true);
}

} // namespace

SlidePainter::SlidePainter(QSizeF paperInches, const StatusColors& colors, const StatusDisplay& display)
{
    PictureBox& host = m_area.Host();
    StyleAsMonitor(host);
    m_hostPixels = QSize(static_cast<int>(std::floor(paperInches.width() * host.logicalDpiX())),
                         static_cast<int>(std::floor(paperInches.height() * host.logicalDpiY())));
    host.resize(m_hostPixels);
    SlideView& view = m_area.View();
    view.SetColors(colors);
    view.SetDisplay(display);
}

double SlidePainter::AspectRatio() const
{
    return static_cast<double>(m_hostPixels.width()) / m_hostPixels.height();
}

void SlidePainter::Draw(const Slide& slide, QPainter& painter, const QRectF& target)
{
    if (m_area.View().CurrentSlide() != &slide) {
        try {
            m_area.View().SetSlide(&slide);
        } catch (const Error&) {
            // More icons than the area has windows: the page shows those that got one.
        }
        DeleteUnloadedIconWindows();
    }
    const double scale = std::min(target.width() / m_hostPixels.width(), target.height() / m_hostPixels.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    m_area.Host().render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

void SlidePainter::DeleteUnloadedIconWindows()
{
    // The previous slide's icon windows wait for the event loop to delete
    // them; a report of many slides runs without one, and a queue of
    // thousands of windows would slow every later deletion down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace zel::detail

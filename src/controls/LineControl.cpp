/*
 * Turns two end points in twips into a widget that just covers them. SetEnds converts them to
 * pixels, sets the geometry to their bounding box and keeps the ends relative to it for
 * paintEvent.
 */
#include "controls/LineControl.h"

#include "controls/Control.h"

#include <QPainter>

#include <algorithm>

namespace zel {

LineControl::LineControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::SetEnds(double x1, double y1, double x2, double y2)
{
    const TwipsPerPixel tpp = TppOf(*this);
    // At 15 twips per pixel, x1 = 7507.5 gives 500.5 pixels, which rounds to 500.
    const QPoint from(RoundHalfEven(x1 / tpp.x), RoundHalfEven(y1 / tpp.y));
    const QPoint to(RoundHalfEven(x2 / tpp.x), RoundHalfEven(y2 / tpp.y));
    const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    // A QRect built from two corners includes both, so a horizontal or vertical line still gets
    // one pixel of height or width.
    setGeometry(QRect(topLeft, QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))));
    m_from = from - topLeft;
    m_to = to - topLeft;
    update();
}

void LineControl::SetBorderColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(m_color, 0));
    painter.drawLine(m_from, m_to);
}

} // namespace zel

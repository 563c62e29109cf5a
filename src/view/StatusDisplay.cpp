/*
 * Reads the station's two status display switches, works out how far a deviation has gone into its
 * tolerance, and paints the status shape and the tolerance bar with a QPainter. ToleranceUse gives
 * the use value that DrawToleranceBar takes, while DrawStatusMark takes the status 1 to 3
 * directly. Both painters save the painter before drawing and restore it afterwards, so the
 * caller's pen, brush and render hints come through unchanged.
 */
#include "view/StatusDisplay.h"

#include "document/Evaluation.h"
#include "document/Value.h"
#include "platform/RegEntry.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel {

namespace {

// The tolerance statuses, numbered as StatusColors::ForStatus numbers them.
constexpr int16_t kOK = 1;
constexpr int16_t kWarning = 2;
constexpr int16_t kError = 3;

} // namespace

StatusDisplay StationStatusDisplay()
{
    // Whatever the store throws is caught below, so a failing read yields both switches off
    // instead of an exception.
    try {
        RegEntry station;
        // Testing the key first makes a missing key plain "off" without going through the
        // exception path.
        if (!station.TestKey(kStationKey))
            return {};
        station.OpenKey(kStationKey);
        return {station.GetBoolean("StatusMarks"), station.GetBoolean("ToleranceBars")};
    } catch (...) {
        return {};  // a store that cannot be read leaves the drawing as it was
    }
}

std::optional<double> ToleranceUse(const Value& value)
{
    // Only a deviation classified against its bounds has a share of them.
    if (!value.GotTols() || value.Column() != kDeviationColumn || value.Tolerance() < kOK || value.Tolerance() > kError)
        return std::nullopt;
    const std::optional<double> shown = DisplayedNumber(value);
    if (!shown || !std::isfinite(*shown))
        return std::nullopt;
    const double deviation = *shown;
    const bool zone = IsOneSidedZone(value.Row());
    // A zone runs from 0 up: any deviation counts against its plus tolerance.
    const double bound = (zone || deviation >= 0) ? value.PlusTol() : value.MinusTol();
    // No tolerance on that side: any deviation there is beyond it.
    if (bound == 0)
        return deviation == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    // fabs gives a positive share whichever sign the tolerance is stored with: a deviation of
    // -0.03 against a minus tolerance of 0.05 or -0.05 gives 0.6.
    return std::fabs(deviation / bound);
}

void DrawStatusMark(QPainter& painter, const QRect& box, int16_t status)
{
    if (status != kOK && status != kWarning && status != kError)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shape fills 70 % of the shorter side, and the +0.5 places it on pixel centres. For a 20
    // by 14 box the side is 9.8 and the pen is 9.8 / 6 ≈ 1.63, which is just above the 1.5
    // minimum.
    const double side = std::min(box.width(), box.height()) * 0.7;
    const QRectF shape(box.center().x() + 0.5 - side / 2, box.center().y() + 0.5 - side / 2, side, side);
    QPen pen(Qt::black, std::max(1.5, side / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (status == kOK) {
        QPainterPath check;
        check.moveTo(shape.left(), shape.top() + shape.height() * 0.55);
        check.lineTo(shape.left() + shape.width() * 0.38, shape.bottom());
        check.lineTo(shape.right(), shape.top());
        painter.drawPath(check);
    } else if (status == kWarning) {
        const double x = shape.center().x();
        painter.drawLine(QPointF(x, shape.top()), QPointF(x, shape.top() + shape.height() * 0.62));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The dot's radius follows the pen width, and the dot sits one radius above the bottom of
        // the shape so that it stays inside it.
        const double dot = pen.widthF() * 0.75;
        painter.drawEllipse(QPointF(x, shape.bottom() - dot), dot, dot);
    } else {
        painter.drawLine(shape.topLeft(), shape.bottomRight());
        painter.drawLine(shape.topRight(), shape.bottomLeft());
    }
    painter.restore();
}

void DrawToleranceBar(QPainter& painter, const QRect& box, double use, const QColor& errorColor)
{
    if (box.width() < 2 || box.height() < 1)
        return;
    painter.save();
    // Antialiasing is off so that the bar's filled rectangles keep hard edges on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    if (use > 1) {
        painter.fillRect(box, Qt::black);
        // The one-pixel inset leaves a black outline around the error colour. A box only 2 pixels
        // wide or at most 2 pixels high has no inner rectangle, so the whole box takes the error
        // colour.
        painter.fillRect(box.adjusted(1, 1, -1, -1).isValid() && box.height() > 2 ? box.adjusted(1, 1, -1, -1) : box,
                         errorColor);
    } else {
        painter.fillRect(box, QColor(255, 255, 255));
        // Use is clamped to 0..1 and rounded, so a 40-pixel bar at 0.6 fills 24 pixels, and a
        // share under half a pixel fills nothing.
        const int used = static_cast<int>(std::lround(box.width() * std::clamp(use, 0.0, 1.0)));
        if (used > 0)
            painter.fillRect(QRect(box.left(), box.top(), used, box.height()), QColor(48, 48, 48));
    }
    painter.restore();
}

} // namespace zel

/*
 * Replays GDI-style drawing calls onto a QPainter. A current DcState and a stack of saved states
 * drive every call. Each logical coordinate goes through LogicalToPaint (world, then
 * page-to-device, then the painter's own device mapping), and shapes are mapped before drawing
 * while the painter's transform stays at identity. Between BeginPath and a closing call, shapes
 * are collected in m_path in device coordinates instead of being painted. When m_measure is set,
 * drawing only widens a bounding rectangle. The clip is kept in device coordinates and intersected
 * with whatever clip the painter had at construction. The constructor saves the painter and the
 * destructor restores it, so the painter must outlive this object.
 */
#include "graphics/DeviceContext.h"

#include <QPaintEngine>
#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace zel::detail {

namespace {

// Clipping "everything": the start of an exclusion when nothing is clipped yet.
const QRectF kEverything(-1e6, -1e6, 2e6, 2e6);

// Maps all four corners through t, so a rotated or sheared mapping gives a quadrilateral rather
// than an axis-aligned box. normalized() first makes negative logical widths and heights positive.
QPainterPath rectPath(const QTransform& t, const QRectF& r)
{
    QPainterPath path;
    path.addPolygon(t.map(QPolygonF(r.normalized())));
    path.closeSubpath();
    return path;
}

// Length of the mapped x unit vector, i.e. the paint pixels one logical unit along x covers. A 90°
// rotation with scale 2 has m11 0 and m12 2, giving 2.
double axisScale(double a, double b) { return std::hypot(a, b); }

Qt::BrushStyle hatchStyle(uint32_t hatch)
{
    switch (hatch) {
    case gdi::kHsHorizontal: return Qt::HorPattern;
    case gdi::kHsVertical: return Qt::VerPattern;
    case gdi::kHsFDiagonal: return Qt::FDiagPattern;
    case gdi::kHsBDiagonal: return Qt::BDiagPattern;
    case gdi::kHsCross: return Qt::CrossPattern;
    case gdi::kHsDiagCross: return Qt::DiagCrossPattern;
    // Unknown hatch codes fill solid.
    default: return Qt::SolidPattern;
    }
}

// Angle of `p` on the ellipse in `box`, as QPainterPath::arcTo counts it
// (the point where the ray from the centre through p meets the ellipse).
double ellipseAngle(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    // The radii are floored at 1e-9 so a zero-width or zero-height box does not divide by zero.
    const double a = std::max(box.width() / 2, 1e-9);
    const double b = std::max(box.height() / 2, 1e-9);
    // y is negated because arcTo counts angles counter-clockwise with y growing down. In the box
    // (0,0,100,50), the point (100,25) gives 0° and (50,0) gives 90°.
    return std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a) * 180 / std::numbers::pi;
}

QPointF ellipsePoint(const QRectF& box, double degrees)
{
    const double r = degrees * std::numbers::pi / 180;
    // The inverse of ellipseAngle: 90° on the box (0,0,100,50) gives (50,0).
    return box.center() + QPointF(std::cos(r) * box.width() / 2, -std::sin(r) * box.height() / 2);
}

} // namespace

DeviceContext::DeviceContext(QPainter& painter, const QTransform& deviceToTarget, QSizeF pixelsPerMm,
                             size_t objectCapacity)
    : m_painter(painter), m_pixelsPerMm(pixelsPerMm), m_objects(objectCapacity)
{
    m_painter.save();
    // The painter's transform is captured once, before it is reset, so later identity transforms
    // do not lose the caller's placement.
    m_deviceToPaint = deviceToTarget * m_painter.transform();
    if (m_painter.hasClipping()) {
        // clipPath() reports in the current transform's coordinates, so resetting it first yields
        // the clip in device coordinates, matching m_state.clip.
        m_painter.setTransform(QTransform());
        m_initialClip = m_painter.clipPath();
    }
    // Raster operation modes are used only when the paint engine reports them. Other paths paint
    // plainly or skip the fill.
    m_rasterOps = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // From here on the painter's transform is identity, and every call maps its geometry itself.
    m_painter.setTransform(QTransform());
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

DeviceContext::~DeviceContext()
{
    // Undoes the constructor's save, bringing back the caller's transform, clip, hints and
    // composition mode.
    m_painter.restore();
}

QTransform DeviceContext::LogicalToPaint() const
{
    // Qt multiplies row vectors, so the world transform applies first. The transform is rebuilt on
    // each call, so mapping-mode and world changes take effect at once.
    return m_state.world * m_state.PageToDevice(m_pixelsPerMm) * m_deviceToPaint;
}

void DeviceContext::Save()
{
    // A file that saves without end must not exhaust memory.
    constexpr size_t kMaxSaved = 4096;
    // Past 4096 states further saves are dropped, so a later relative restore can land on an older
    // state.
    if (m_saved.size() < kMaxSaved)
        m_saved.push_back(m_state);
}

void DeviceContext::Restore(int which)
{
    size_t keep;  // number of saved states left after restoring
    // A negative argument counts back from the most recent save, and a positive one is a 1-based
    // absolute index. With 3 saved, -1 restores m_saved[2] and leaves 2 saved, while 2 restores
    // m_saved[1] and leaves 1. Zero and out-of-range arguments change nothing. The int64 cast
    // keeps negating INT_MIN defined.
    if (which < 0) {
        if (size_t(-int64_t(which)) > m_saved.size())
            return;
        keep = m_saved.size() - size_t(-int64_t(which));
    } else if (which > 0 && size_t(which) <= m_saved.size()) {
        keep = size_t(which) - 1;
    } else {
        return;
    }
    m_state = m_saved[keep];
    m_saved.resize(keep);
    // The restored state may carry a different clip, so the painter is updated.
    applyClip();
}

void DeviceContext::Select(const GdiObject& object)
{
    // The selected object is copied into the state; alternatives other than pen, brush and font
    // leave the state unchanged.
    if (const auto* pen = std::get_if<Pen>(&object))
        m_state.pen = *pen;
    else if (const auto* brush = std::get_if<Brush>(&object))
        m_state.brush = *brush;
    else if (const auto* font = std::get_if<Font>(&object))
        m_state.font = *font;
}

// --- clipping --------------------------------------------------------------

void DeviceContext::applyClip()
{
    std::optional<QPainterPath> effective = m_state.clip;
    if (m_initialClip)
        effective = effective ? effective->intersected(*m_initialClip) : *m_initialClip;
    // Clip paths are in device coordinates, so they are set under an identity transform.
    m_painter.setTransform(QTransform());
    if (effective)
        m_painter.setClipPath(*effective);
    else
        m_painter.setClipping(false);
}

void DeviceContext::CombineClip(const std::optional<QPainterPath>& devicePath, int mode)
{
    // RGN_COPY replaces the clip, and a null path then removes clipping. Any other mode with no
    // path keeps the clip but reapplies it.
    if (mode == gdi::kRgnCopy || !devicePath) {
        if (mode == gdi::kRgnCopy)
            m_state.clip = devicePath;
        applyClip();
        return;
    }
    QPainterPath current;
    if (m_state.clip) {
        current = *m_state.clip;
    } else {
        // Unclipped already covers everything, so OR changes nothing. The other modes start from a
        // huge rectangle, so AND yields the path and DIFF yields everything but the path.
        if (mode == gdi::kRgnOr)
            return;  // nothing is clipped away to begin with
        current.addRect(kEverything);
    }
    switch (mode) {
    case gdi::kRgnAnd: current = current.intersected(*devicePath); break;
    case gdi::kRgnOr: current = current.united(*devicePath); break;
    // XOR is the union minus the intersection.
    case gdi::kRgnXor: current = current.united(*devicePath).subtracted(current.intersected(*devicePath)); break;
    case gdi::kRgnDiff: current = current.subtracted(*devicePath); break;
    // Unknown modes leave the clip untouched.
    default: return;
    }
    m_state.clip = current;
    applyClip();
}

void DeviceContext::IntersectClipRect(const QRectF& logical)
{
    CombineClip(rectPath(LogicalToPaint(), logical), gdi::kRgnAnd);
}

void DeviceContext::ExcludeClipRect(const QRectF& logical)
{
    CombineClip(rectPath(LogicalToPaint(), logical), gdi::kRgnDiff);
}

void DeviceContext::OffsetClip(QPointF logicalDelta)
{
    if (!m_state.clip)
        return;
    const QTransform t = LogicalToPaint();
    // Subtracting the mapped origin turns the delta into a vector: scale and flips apply but
    // translation does not. Under a scale of 2 with y flipped, (5,5) moves the clip by (10,-10).
    const QPointF delta = t.map(logicalDelta) - t.map(QPointF(0, 0));
    m_state.clip->translate(delta);
    applyClip();
}

// --- pens, brushes, raster operations ----------------------------------------

double DeviceContext::penPixelWidth() const
{
    // A width of zero or less is a cosmetic pen, always one pixel wide.
    if (m_state.pen.width <= 0)
        return 1;
    const QTransform t = LogicalToPaint();
    // Logical width times the x scale, never below one pixel: width 3 at scale 0.5 gives 1.5,
    // while width 1 at scale 0.2 gives 1.
    return std::max(1.0, m_state.pen.width * axisScale(t.m11(), t.m12()));
}

QPen DeviceContext::makePen(double pixelWidth) const
{
    const Pen& pen = m_state.pen;
    const uint32_t style = pen.style & gdi::kPsStyleMask;
    if (style == gdi::kPsNull)
        return Qt::NoPen;
    QPen qpen(pen.color, pixelWidth);
    // Caps and joins default to round when neither flag is set.
    switch (pen.style & gdi::kPsEndCapMask) {
    case gdi::kPsEndCapSquare: qpen.setCapStyle(Qt::SquareCap); break;
    case gdi::kPsEndCapFlat: qpen.setCapStyle(Qt::FlatCap); break;
    default: qpen.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & gdi::kPsJoinMask) {
    case gdi::kPsJoinBevel: qpen.setJoinStyle(Qt::BevelJoin); break;
    case gdi::kPsJoinMiter: qpen.setJoinStyle(Qt::MiterJoin); break;
    default: qpen.setJoinStyle(Qt::RoundJoin); break;
    }
    // A simple pen wider than one logical unit draws solid whatever its
    // style; only geometric pens are dashed at any width.
    const bool geometric = (pen.style & gdi::kPsGeometric) != 0;
    if (!geometric && pen.width > 1)
        return qpen;
    QList<qreal> dashes;
    if (geometric) {
        // Qt measures dash entries in pen widths: geometric patterns are short multiples of the
        // width, and simple ones are longer runs such as 18 on, 6 off.
        switch (style) {
        case gdi::kPsDash: dashes = {3, 1}; break;
        case gdi::kPsDot: dashes = {1, 1}; break;
        case gdi::kPsDashDot: dashes = {3, 1, 1, 1}; break;
        case gdi::kPsDashDotDot: dashes = {3, 1, 1, 1, 1, 1}; break;
        default: break;
        }
    } else {
        switch (style) {
        case gdi::kPsDash: dashes = {18, 6}; break;
        case gdi::kPsDot: dashes = {3, 3}; break;
        case gdi::kPsDashDot: dashes = {9, 6, 3, 6}; break;
        case gdi::kPsDashDotDot: dashes = {9, 3, 3, 3, 3, 3}; break;
        case gdi::kPsAlternate: dashes = {1, 1}; break;
        default: break;
        }
    }
    // User dashes are logical lengths; dividing by the pen width turns them into Qt's units.
    // Entries are kept at 0.1 or more, and an odd count repeats its last entry so Qt gets on/off
    // pairs. Width 2 with {4,2,1} gives {2,1,0.5,0.5}.
    if (style == gdi::kPsUserStyle && !pen.userDashes.empty()) {
        const double unit = pen.width > 0 ? pen.width : 1;
        for (double d : pen.userDashes)
            dashes.push_back(std::max(0.1, d / unit));
        if (dashes.size() % 2)
            dashes.push_back(dashes.back());
    }
    if (!dashes.isEmpty()) {
        // Flat caps stop round or square caps from lengthening each dash into the gaps.
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern(dashes);
    }
    return qpen;
}

QBrush DeviceContext::makeBrush(const Brush& brush) const
{
    switch (brush.style) {
    case gdi::kBsNull: return Qt::NoBrush;
    case gdi::kBsHatched: return QBrush(brush.color, hatchStyle(brush.hatch));
    case gdi::kBsPattern:
    case gdi::kBsDibPattern:
    case gdi::kBsDibPatternPt:
        // A pattern brush with no image falls back to its solid colour.
        if (!brush.pattern.isNull())
            return QBrush(brush.pattern);
        return QBrush(brush.color);
    default: return QBrush(brush.color);
    }
}

// Sets the composition for a binary raster operation; false when nothing is
// to be drawn. Raster operations need a raster paint engine; elsewhere the
// colour is simply painted over.
bool DeviceContext::beginRop(int rop2, std::optional<QColor>& forcedColor)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
    // R2_NOP draws nothing, and the caller skips the shape.
    case gdi::kR2Nop: return false;
    case gdi::kR2Black: forcedColor = QColor(Qt::black); break;
    case gdi::kR2White: forcedColor = QColor(Qt::white); break;
    case gdi::kR2Not: mode = QPainter::RasterOp_NotDestination; break;
    case gdi::kR2XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
    case gdi::kR2MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
    case gdi::kR2MergePen: mode = QPainter::RasterOp_SourceOrDestination; break;
    case gdi::kR2NotCopyPen: mode = QPainter::RasterOp_NotSource; break;
    default: break;
    }
    // Without raster-op support the shape is still painted, with ordinary source-over blending.
    if (mode != QPainter::CompositionMode_SourceOver && m_rasterOps) {
        m_painter.setCompositionMode(mode);
        m_painter.setRenderHint(QPainter::Antialiasing, false);  // blended edges make no sense here
    }
    return true;
}

void DeviceContext::endRop()
{
    // Called after every draw, it brings back source-over and antialiasing whatever beginRop
    // changed.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
}

bool DeviceContext::measured(const QRectF& area)
{
    if (!m_measure)
        return false;
    // Only the part inside the clip's bounding box counts; the painter's initial clip is not
    // considered.
    QRectF visible = area;
    if (m_state.clip)
        visible &= m_state.clip->boundingRect();
    if (visible.isValid() && !visible.isEmpty())
        *m_measure |= visible;
    // Returning true tells the caller to paint nothing.
    return true;
}

void DeviceContext::fillDevice(const QPainterPath& devicePath, const QBrush& brush, QPainter::CompositionMode mode)
{
    if (measured(devicePath.boundingRect()))
        return;
    m_painter.setTransform(QTransform());
    if (mode != QPainter::CompositionMode_SourceOver) {
        // A raster-op fill is dropped on engines without raster operations.
        if (!m_rasterOps)
            return;
        m_painter.setCompositionMode(mode);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    m_painter.fillPath(devicePath, brush);
    endRop();
}

// --- shapes ---------------------------------------------------------------

void DeviceContext::paintDevicePath(const QPainterPath& devicePath, bool fill, bool stroke)
{
    if (m_measure) {
        // Measuring space need not be pixels: the pen's true width, without
        // the one-pixel minimum.
        const bool inked = stroke && (m_state.pen.style & gdi::kPsStyleMask) != gdi::kPsNull;
        const QTransform t = LogicalToPaint();
        // The margin is half the pen's width in paint units, so a stroked outline's full extent is
        // measured.
        const double margin = inked ? m_state.pen.width * axisScale(t.m11(), t.m12()) / 2 : 0;
        // Shapes with neither a visible brush nor a visible pen add nothing to the measured area.
        if ((fill && m_state.brush.style != gdi::kBsNull) || inked)
            measured(devicePath.boundingRect().adjusted(-margin, -margin, margin, margin));
        return;
    }
    std::optional<QColor> forcedColor;
    if (!beginRop(m_state.rop2, forcedColor))
        return;
    m_painter.setTransform(QTransform());
    // Background mode and colour show in hatch gaps and dash gaps.
    m_painter.setBackgroundMode(m_state.bkMode == gdi::kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(m_state.bkColor);
    QPen pen = stroke ? makePen(penPixelWidth()) : QPen(Qt::NoPen);
    QBrush brush = fill ? makeBrush(m_state.brush) : QBrush(Qt::NoBrush);
    // R2_BLACK and R2_WHITE recolour the pen and any non-empty brush.
    if (forcedColor) {
        pen.setColor(*forcedColor);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(*forcedColor);
    }
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    QPainterPath path = devicePath;
    // The fill rule comes from the polygon fill mode: winding or alternate.
    path.setFillRule(m_state.polyFillMode == gdi::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    m_painter.drawPath(path);
    endRop();
}

void DeviceContext::render(const QPainterPath& logicalShape, bool fill, bool stroke)
{
    // Shapes are mapped before being stored, so mapping changes made later inside a path bracket
    // do not move parts already recorded.
    const QPainterPath devicePath = LogicalToPaint().map(logicalShape);
    if (m_pathOpen) {
        m_path.addPath(devicePath);
        return;
    }
    paintDevicePath(devicePath, fill, stroke);
}

void DeviceContext::continueFigure(const QPainterPath& logicalShape)
{
    // Outside a bracket the figure is only stroked.
    if (!m_pathOpen) {
        render(logicalShape, false, true);
        return;
    }
    const QPainterPath devicePath = LogicalToPaint().map(logicalShape);
    // An empty path first moves to the shape's start, so the figure does not begin at the origin.
    if (m_path.elementCount() == 0)
        m_path.moveTo(devicePath.elementAt(0));
    // connectPath joins the shape to the path's current end with a line, keeping one figure.
    m_path.connectPath(devicePath);
}

QPolygonF DeviceContext::withCurrent(const QPolygonF& points) const
{
    QPolygonF all;
    all.reserve(points.size() + 1);
    // The current position is prepended so the *To calls draw from it.
    all << m_state.currentPosition << points;
    return all;
}

void DeviceContext::MoveTo(QPointF point)
{
    m_state.currentPosition = point;
    // Inside a bracket a move also starts a new subpath, in device coordinates.
    if (m_pathOpen)
        m_path.moveTo(LogicalToPaint().map(point));
}

void DeviceContext::LineTo(QPointF point)
{
    PolylineTo(QPolygonF{point});
}

void DeviceContext::Polyline(const QPolygonF& points)
{
    PolyPolyline({points});
}

void DeviceContext::PolylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (m_pathOpen) {
        const QTransform t = LogicalToPaint();
        // An empty bracket path starts at the current position.
        if (m_path.elementCount() == 0)
            m_path.moveTo(t.map(m_state.currentPosition));
        for (const QPointF& p : points)
            m_path.lineTo(t.map(p));
    } else {
        // Outside a bracket this draws a polyline from the current position.
        Polyline(withCurrent(points));
    }
    m_state.currentPosition = points.back();
}

void DeviceContext::PolyBezier(const QPolygonF& points)
{
    if (points.size() < 4)
        return;
    // The first point is the start and each following triple is one curve. Points left after the
    // last full triple are ignored: with 6 points, p4 and p5 are dropped.
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    render(path, false, true);
}

void DeviceContext::PolyBezierTo(const QPolygonF& points)
{
    // Points come in triples after the current position.
    if (points.size() < 3)
        return;
    if (m_pathOpen) {
        const QTransform t = LogicalToPaint();
        if (m_path.elementCount() == 0)
            m_path.moveTo(t.map(m_state.currentPosition));
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            m_path.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
    } else {
        // Prepending the current position makes the triples line up in PolyBezier.
        PolyBezier(withCurrent(points));
    }
    // The new current position is the end of the last full triple: with 7 points, index 5, and
    // point 6 is ignored.
    m_state.currentPosition = points[(points.size() / 3) * 3 - 1];
}

void DeviceContext::Polygon(const QPolygonF& points)
{
    PolyPolygon({points});
}

void DeviceContext::PolyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const auto& polygon : polygons) {
        // Polygons with fewer than 2 points are skipped; each kept one is closed, then filled and
        // stroked.
        if (polygon.size() < 2)
            continue;
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    render(path, true, true);
}

void DeviceContext::PolyPolyline(const std::vector<QPolygonF>& polylines)
{
    QPainterPath path;
    for (const auto& polyline : polylines) {
        // Polylines stay open and are only stroked.
        if (polyline.size() >= 2)
            path.addPolygon(polyline);
    }
    render(path, false, true);
}

void DeviceContext::Rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    render(path, true, true);
}

void DeviceContext::RoundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    // GDI gives the corner ellipse's full size and Qt takes radii, hence the halving.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    render(path, true, true);
}

void DeviceContext::Ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    render(path, true, true);
}

QPainterPath DeviceContext::arcPath(ArcKind kind, const QRectF& box, QPointF start, QPointF end, QPointF& arcEnd) const
{
    const QRectF r = box.normalized();
    const double from = ellipseAngle(r, start);
    const double to = ellipseAngle(r, end);
    // Counter-clockwise on the screen by default; a mapping that flips one
    // axis turns the logical direction round.
    const bool flipped = LogicalToPaint().determinant() < 0;
    const bool clockwise = m_state.arcClockwise != flipped;
    double sweep = to - from;
    // Clockwise sweeps land in [-360, 0) and counter-clockwise ones in (0, 360], so equal start
    // and end angles draw a full ellipse. From 0 to 90, counter-clockwise sweeps 90 and clockwise
    // sweeps -270.
    if (clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    const QPointF first = ellipsePoint(r, from);
    arcEnd = ellipsePoint(r, from + sweep);
    QPainterPath path;
    // Pies start at the centre and ArcTo at the current position, each with a line to the arc's
    // first point. Pies and chords are closed below.
    if (kind == ArcKind::Pie) {
        path.moveTo(r.center());
        path.lineTo(first);
    } else if (kind == ArcKind::ArcTo) {
        path.moveTo(m_state.currentPosition);
        path.lineTo(first);
    } else {
        path.moveTo(first);
    }
    path.arcTo(r, from, sweep);
    if (kind == ArcKind::Pie || kind == ArcKind::Chord)
        path.closeSubpath();
    return path;
}

void DeviceContext::Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    QPointF arcEnd;
    const QPainterPath path = arcPath(kind, box, start, end, arcEnd);
    const bool closed = kind == ArcKind::Pie || kind == ArcKind::Chord;
    // ArcTo joins the current figure and moves the current position to the arc's end. Pies and
    // chords are filled and stroked, and plain arcs are only stroked.
    if (kind == ArcKind::ArcTo)
        continueFigure(path);
    else
        render(path, closed, true);
    if (kind == ArcKind::ArcTo)
        m_state.currentPosition = arcEnd;
}

void DeviceContext::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // AngleArc always draws a line from the current position to the arc's start, then the arc, and
    // ends at the arc's end.
    QPainterPath path(m_state.currentPosition);
    path.lineTo(ellipsePoint(box, startDegrees));
    path.arcTo(box, startDegrees, sweepDegrees);
    continueFigure(path);
    m_state.currentPosition = ellipsePoint(box, startDegrees + sweepDegrees);
}

void DeviceContext::SetPixel(QPointF point, QColor color)
{
    const QPointF p = LogicalToPaint().map(point);
    QPainterPath pixel;
    // The device point is floored to the pixel square holding it: (10.7, 3.2) fills (10, 3, 1, 1).
    pixel.addRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1));
    fillDevice(pixel, color, QPainter::CompositionMode_SourceOver);
}

// --- bitmaps and regions -------------------------------------------------------

void DeviceContext::DrawBitmap(const QRectF& logicalDest, const QImage& image, const QRectF& source, uint32_t rop)
{
    // Bitmaps are ignored inside a path bracket and when the source area is empty.
    if (image.isNull() || source.width() == 0 || source.height() == 0 || m_pathOpen)
        return;
    QImage picture = image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case gdi::kSrcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
    case gdi::kSrcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
    case gdi::kSrcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
    case gdi::kSrcErase: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case gdi::kNotSrcErase: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case gdi::kMergePaint: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    // NOTSRCCOPY inverts a copy, so the caller's image is unchanged.
    case gdi::kNotSrcCopy: picture.invertPixels(); break;
    case gdi::kPatCopy: case gdi::kPatInvert: case gdi::kDstInvert: case gdi::kBlackness: case gdi::kWhiteness:
        // Operations that use only the brush or the destination are handled as a pattern fill.
        PatBlt(logicalDest, rop);
        return;
    default: break;  // copy, and operations with the brush drawn as a copy
    }
    if (mode != QPainter::CompositionMode_SourceOver) {
        // Without raster-op support the bitmap is copied plainly.
        if (!m_rasterOps)
            mode = QPainter::CompositionMode_SourceOver;
        else
            m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Source rectangle onto destination rectangle; negative sizes mirror.
    const QTransform placement = QTransform::fromTranslate(-source.x(), -source.y()) *
                                 QTransform::fromScale(logicalDest.width() / source.width(),
                                                       logicalDest.height() / source.height()) *
                                 QTransform::fromTranslate(logicalDest.x(), logicalDest.y()) * LogicalToPaint();
    // Source (0,0,10,10) onto destination (100,50,20,-20) scales by (2,-2), mirroring the picture
    // vertically. The measured area is the mapped source rectangle.
    if (measured(placement.mapRect(source)))
        return;
    m_painter.setTransform(placement);
    m_painter.setCompositionMode(mode);
    m_painter.drawImage(source.topLeft(), picture, source);
    endRop();
    // The painter's transform goes back to identity, which the other drawing paths expect.
    m_painter.setTransform(QTransform());
}

void DeviceContext::PatBlt(const QRectF& logical, uint32_t rop)
{
    const QPainterPath path = rectPath(LogicalToPaint(), logical);
    switch (rop) {
    case gdi::kPatCopy: fillDevice(path, makeBrush(m_state.brush), QPainter::CompositionMode_SourceOver); break;
    case gdi::kPatInvert: fillDevice(path, makeBrush(m_state.brush), QPainter::RasterOp_SourceXorDestination); break;
    case gdi::kDstInvert: fillDevice(path, Qt::black, QPainter::RasterOp_NotDestination); break;
    case gdi::kBlackness: fillDevice(path, Qt::black, QPainter::CompositionMode_SourceOver); break;
    case gdi::kWhiteness: fillDevice(path, Qt::white, QPainter::CompositionMode_SourceOver); break;
    // Other raster codes draw nothing.
    default: break;
    }
}

void DeviceContext::FillDevicePath(const QPainterPath& devicePath, const Brush& brush)
{
    fillDevice(devicePath, makeBrush(brush), QPainter::CompositionMode_SourceOver);
}

void DeviceContext::FillDeviceWith(const QPainterPath& devicePath, const QBrush& brush)
{
    fillDevice(devicePath, brush, QPainter::CompositionMode_SourceOver);
}

void DeviceContext::FrameDevicePath(const QPainterPath& devicePath, const Brush& brush, double widthPx)
{
    QPainterPathStroker stroker;
    // The stroke is twice the width and then cut to the region, leaving widthPx inside it: a width
    // of 1 gives a stroke 2 wide, with 1 inside.
    stroker.setWidth(std::max(1.0, widthPx) * 2);
    // Only the inner half of the stroke lies on the region, as GDI frames it.
    fillDevice(stroker.createStroke(devicePath).intersected(devicePath), makeBrush(brush),
               QPainter::CompositionMode_SourceOver);
}

void DeviceContext::InvertDevicePath(const QPainterPath& devicePath)
{
    // NotDestination ignores the brush colour and inverts what is already painted.
    fillDevice(devicePath, Qt::black, QPainter::RasterOp_NotDestination);
}

// --- path bracket --------------------------------------------------------------

void DeviceContext::BeginPath()
{
    // Beginning a path discards any path collected earlier.
    m_path = QPainterPath();
    m_pathOpen = true;
}

void DeviceContext::EndPath()
{
    // The collected path is kept for a following fill, stroke, widen or clip selection.
    m_pathOpen = false;
}

void DeviceContext::AbortPath()
{
    m_pathOpen = false;
    m_path = QPainterPath();
}

void DeviceContext::CloseFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void DeviceContext::FillPath()
{
    // Each closing call ends the bracket, paints the path and discards it, so later shapes paint
    // directly.
    m_pathOpen = false;
    paintDevicePath(m_path, true, false);
    m_path = QPainterPath();
}

void DeviceContext::StrokePath()
{
    m_pathOpen = false;
    paintDevicePath(m_path, false, true);
    m_path = QPainterPath();
}

void DeviceContext::StrokeAndFillPath()
{
    m_pathOpen = false;
    paintDevicePath(m_path, true, true);
    m_path = QPainterPath();
}

void DeviceContext::WidenPath()
{
    // Replaces the path by the outline its stroke with the current pen would cover, in device
    // pixels, so a following FillPath fills that outline.
    QPainterPathStroker stroker(makePen(penPixelWidth()));
    m_path = stroker.createStroke(m_path);
}

void DeviceContext::SelectClipPath(int mode)
{
    m_pathOpen = false;
    QPainterPath path = m_path;
    // The path becomes a clip region, combined by mode, using the current polygon fill rule.
    path.setFillRule(m_state.polyFillMode == gdi::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    CombineClip(path, mode);
    m_path = QPainterPath();
}

} // namespace zel::detail

// The playback device context: the state of a Windows device context that a
// metafile's records change (objects, modes, mapping, clipping, path) and
// the drawing operations they call, carried out on a QPainter. Both players
// translate records into calls on this class; it knows no record format.
#pragma once

#include "graphics/DcState.h"

#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <optional>
#include <vector>

namespace zel::detail {

struct TextOptions {
    uint32_t flags = 0;              // gdi::kEto... options
    std::optional<QRectF> rectangle;  // logical; for kEtoOpaque and kEtoClipped
    std::vector<double> advances;     // logical distance from each character to the next
    std::vector<double> verticalAdvances;  // with kEtoPdy
};

class DeviceContext {
public:
    // Draws on `painter` (whose current transform stays the base of all
    // drawing); `deviceToTarget` maps the metafile's device units into the
    // painter's coordinates; `pixelsPerMm` is the reference device's
    // resolution for the metric mapping modes.
    DeviceContext(QPainter& painter, const QTransform& deviceToTarget, QSizeF pixelsPerMm, size_t objectCapacity);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // From now on nothing is painted; the painter-coordinate bounds of
    // everything that would have been painted (clipping applied) are
    // collected into `bounds` instead. Without `textInk` a text counts with
    // its reference point only, since the glyphs' extent depends on the
    // fonts at hand rather than on the file.
    void MeasureInto(QRectF* bounds, bool textInk)
    {
        m_measure = bounds;
        m_measureTextInk = textInk;
    }

    DcState& State() { return m_state; }
    const DcState& State() const { return m_state; }
    ObjectTable& Objects() { return m_objects; }

    QTransform LogicalToPaint() const;
    QTransform DeviceToPaint() const { return m_deviceToPaint; }

    void Save();
    // Negative: that many levels back; positive: the state saved as number n.
    void Restore(int which);
    // Pens, brushes and fonts become current; other objects are ignored.
    void Select(const GdiObject& object);

    // Clipping. Paths are in the painter's device coordinates; none with
    // kRgnCopy removes the clipping.
    void IntersectClipRect(const QRectF& logical);
    void ExcludeClipRect(const QRectF& logical);
    void OffsetClip(QPointF logicalDelta);
    void CombineClip(const std::optional<QPainterPath>& devicePath, int mode);

    void MoveTo(QPointF point);
    void LineTo(QPointF point);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyBezier(const QPolygonF& points);
    void PolyBezierTo(const QPolygonF& points);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& polylines);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF point, QColor color);
    void TextOut(QPointF reference, const QString& text, const TextOptions& options);

    // Bitmaps: `source` in pixels of the image (top row first).
    void DrawBitmap(const QRectF& logicalDest, const QImage& image, const QRectF& source, uint32_t rop);
    void PatBlt(const QRectF& logical, uint32_t rop);
    void FillDevicePath(const QPainterPath& devicePath, const Brush& brush);
    void FillDeviceWith(const QPainterPath& devicePath, const QBrush& brush);
    void FrameDevicePath(const QPainterPath& devicePath, const Brush& brush, double widthPx);
    void InvertDevicePath(const QPainterPath& devicePath);

    // The path bracket: between BeginPath and EndPath drawing collects
    // outlines instead of painting.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void WidenPath();
    void SelectClipPath(int mode);

private:
    void render(const QPainterPath& logicalShape, bool fill, bool stroke);
    // A shape that starts at the current position: inside a path bracket it
    // extends the open figure, elsewhere it is stroked.
    void continueFigure(const QPainterPath& logicalShape);
    void paintDevicePath(const QPainterPath& devicePath, bool fill, bool stroke);
    void applyClip();
    bool beginRop(int rop2, std::optional<QColor>& forcedColor);
    void endRop();
    QPen makePen(double pixelWidth) const;
    double penPixelWidth() const;
    QBrush makeBrush(const Brush& brush) const;
    void fillDevice(const QPainterPath& devicePath, const QBrush& brush, QPainter::CompositionMode mode);
    QPolygonF withCurrent(const QPolygonF& points) const;
    // True when measuring: the area is added to the bounds and nothing is painted.
    bool measured(const QRectF& area);
    QPainterPath arcPath(ArcKind kind, const QRectF& box, QPointF start, QPointF end, QPointF& arcEnd) const;

    QPainter& m_painter;
    QTransform m_deviceToPaint;
    QSizeF m_pixelsPerMm;
    std::optional<QPainterPath> m_initialClip;
    bool m_rasterOps = false;
    DcState m_state;
    std::vector<DcState> m_saved;
    ObjectTable m_objects;
    QRectF* m_measure = nullptr;
    bool m_measureTextInk = true;
    bool m_pathOpen = false;
    QPainterPath m_path;  // device coordinates
};

} // namespace zel::detail

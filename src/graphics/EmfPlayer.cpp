/*
 * Reads and replays enhanced metafiles onto a QPainter. ReadEmfInfo checks the header and works
 * out the picture's frame in pixels and its pixel density; PlayEmf needs that EmfInfo to map the
 * frame onto the target rectangle. PlayEmf then walks the records, giving each one its own reader,
 * and EmfPlayback::Play decodes the fields and either changes the DeviceContext state or draws
 * through it. Pens, brushes, fonts and palettes are stored in the DeviceContext's object table
 * under the record's index and used only once a later select record picks them; bitmaps are
 * decoded by the DIB helpers.
 */
#include "graphics/EmfPlayer.h"

#include "graphics/DeviceContext.h"
#include "graphics/Dib.h"
#include "graphics/TextDecoding.h"

#include <QLinearGradient>

#include <cmath>

namespace zel::detail {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// The fixed part of the header that ReadEmfInfo reads; a header size below this is rejected.
constexpr size_t kMinimumHeaderSize = 88;
// When this high bit is set in an object index, the rest of the index names a stock object rather
// than an entry in the object table.
constexpr uint32_t kStockFlag = 0x80000000;

// Record type numbers as they appear in each record's first field; Play dispatches on them, and
// PlayEmf handles kHeader and kEof itself.
enum : uint32_t {
    kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
    kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12, kEof = 14, kSetPixelV = 15, kSetMapMode = 17, kSetBkMode = 18,
    kSetPolyFillMode = 19, kSetRop2 = 20, kSetTextAlign = 22, kSetTextColor = 24, kSetBkColor = 25,
    kOffsetClipRgn = 26, kMoveToEx = 27, kExcludeClipRect = 29, kIntersectClipRect = 30,
    kScaleViewportExtEx = 31, kScaleWindowExtEx = 32, kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35,
    kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrushIndirect = 39,
    kDeleteObject = 40, kAngleArc = 41, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45,
    kChord = 46, kPie = 47, kCreatePalette = 49, kLineTo = 54, kArcTo = 55, kPolyDraw = 56,
    kSetArcDirection = 57, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62,
    kStrokeAndFillPath = 63, kStrokePath = 64, kWidenPath = 66, kSelectClipPath = 67, kAbortPath = 68,
    kFillRgn = 71, kFrameRgn = 72, kInvertRgn = 73, kPaintRgn = 74, kExtSelectClipRgn = 75, kBitBlt = 76,
    kStretchBlt = 77, kMaskBlt = 78, kSetDiBitsToDevice = 80, kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82, kExtTextOutA = 83, kExtTextOutW = 84, kPolyBezier16 = 85,
    kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90,
    kPolyPolygon16 = 91, kPolyDraw16 = 92, kCreateMonoBrush = 93, kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95, kSmallTextOut = 108, kAlphaBlend = 114, kTransparentBlt = 116, kGradientFill = 118,
};

// Option bits of the small text record: kEtoNoRect means no clipping rectangle follows, and
// kEtoSmallChars means one byte per character instead of two.
constexpr uint32_t kEtoNoRect = 0x100, kEtoSmallChars = 0x200;
// Point kinds of the PolyDraw records; the close bit is masked off before the kind is compared and
// is tested on its own afterwards.
constexpr int kPtCloseFigure = 1, kPtLineTo = 2, kPtBezierTo = 4, kPtMoveTo = 6;

// Red is the low byte, then green, then blue, and the top byte is ignored; for example 0x00FF8000
// gives red 0x00, green 0x80 and blue 0xFF.
QColor colorRef(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Decodes a single record at a time against the referenced DeviceContext; it keeps no state of its
// own, so everything that lasts between records (transforms, selected objects, paths, clip) lives
// in the DeviceContext.
class EmfPlayback {
public:
    explicit EmfPlayback(DeviceContext& dc) : m_dc(dc) {}

    // `record` is the whole record, type and size included, since the
    // offsets inside records count from its start.
    void Play(uint32_t type, RecordReader record);

private:
    // Reads x and then y as signed 32-bit values.
    static QPointF pointL(RecordReader& in)
    {
        const double x = in.I32();
        return {x, double(in.I32())};
    }
    // Reads left, top, right and bottom and builds the rectangle from the two corners, so its
    // width is right minus left without adding one.
    static QRectF rectL(RecordReader& in)
    {
        const double left = in.I32(), top = in.I32(), right = in.I32(), bottom = in.I32();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // The 16-bit point records store 4 bytes per point and the others 8. The count is checked
    // against the bytes left before anything is reserved, so a huge count cannot allocate; the
    // result is either empty or holds exactly `count` points, which lets callers detect truncation
    // by comparing sizes.
    static QPolygonF points(RecordReader& in, size_t count, bool small)
    {
        QPolygonF polygon;
        const size_t size = small ? 4 : 8;
        if (count > in.Remaining() / size)
            return polygon;
        polygon.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            const double x = small ? in.I16() : in.I32();
            const double y = small ? in.I16() : in.I32();
            polygon << QPointF(x, y);
        }
        return polygon;
    }
    // The region data of a record, in the painter's device coordinates.
    QPainterPath regionData(RecordReader& in, size_t bytes);

    void poly(uint32_t type, RecordReader& in);
    void polyPoly(uint32_t type, RecordReader& in);
    void polyDraw(RecordReader& in, bool small);
    void createPen(RecordReader& in);
    void extCreatePen(RecordReader& in);
    void createBrush(RecordReader& in);
    void createDibBrush(RecordReader& in, bool mono);
    void createFont(RecordReader& in);
    void selectObject(uint32_t index);
    void extTextOut(RecordReader& in, bool wide);
    void smallTextOut(RecordReader& in);
    void bitBlt(uint32_t type, RecordReader& in);
    void stretchDiBits(RecordReader& in, bool toDevice);
    void gradientFill(RecordReader& in);
    QImage dib(const RecordReader& in, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
               uint32_t usage, bool alpha = false, bool* bottomUp = nullptr);

    DeviceContext& m_dc;
};

void EmfPlayback::Play(uint32_t type, RecordReader in)
{
    // Skips the type and size fields, so every case starts at the first field of its record.
    in.Seek(8);
    DcState& s = m_dc.State();
    switch (type) {
    case kPolyBezier: case kPolygon: case kPolyline: case kPolyBezierTo: case kPolylineTo:
    case kPolyBezier16: case kPolygon16: case kPolyline16: case kPolyBezierTo16: case kPolylineTo16:
        poly(type, in);
        break;
    case kPolyPolyline: case kPolyPolygon: case kPolyPolyline16: case kPolyPolygon16:
        polyPoly(type, in);
        break;
    case kPolyDraw: polyDraw(in, false); break;
    case kPolyDraw16: polyDraw(in, true); break;
    case kSetWindowExtEx: { const QPointF p = pointL(in); s.windowExt = QSizeF(p.x(), p.y()); break; }
    case kSetWindowOrgEx: s.windowOrg = pointL(in); break;
    case kSetViewportExtEx: { const QPointF p = pointL(in); s.viewportExt = QSizeF(p.x(), p.y()); break; }
    case kSetViewportOrgEx: s.viewportOrg = pointL(in); break;
    // Multiplies the window or viewport extent by numerator over denominator; for example a window
    // extent of 100 by 200 scaled by 3/2 and 1/1 becomes 150 by 200. A zero denominator leaves the
    // extent unchanged.
    case kScaleViewportExtEx:
    case kScaleWindowExtEx: {
        const double xNum = in.I32(), xDenom = in.I32(), yNum = in.I32(), yDenom = in.I32();
        if (xDenom == 0 || yDenom == 0)
            break;
        QSizeF& ext = type == kScaleWindowExtEx ? s.windowExt : s.viewportExt;
        ext = QSizeF(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
        break;
    }
    case kSetPixelV: { const QPointF p = pointL(in); m_dc.SetPixel(p, colorRef(in.U32())); break; }
    case kSetMapMode: s.mapMode = int(in.U32()); break;
    case kSetBkMode: s.bkMode = int(in.U32()); break;
    case kSetPolyFillMode: s.polyFillMode = int(in.U32()); break;
    case kSetRop2: s.rop2 = int(in.U32()); break;
    case kSetTextAlign: s.textAlign = in.U32(); break;
    case kSetTextColor: s.textColor = colorRef(in.U32()); break;
    case kSetBkColor: s.bkColor = colorRef(in.U32()); break;
    // Only the value 2 selects clockwise; any other value means counter-clockwise.
    case kSetArcDirection: s.arcClockwise = in.U32() == 2; break;
    case kOffsetClipRgn: m_dc.OffsetClip(pointL(in)); break;
    case kMoveToEx: m_dc.MoveTo(pointL(in)); break;
    case kLineTo: m_dc.LineTo(pointL(in)); break;
    case kExcludeClipRect: m_dc.ExcludeClipRect(rectL(in)); break;
    case kIntersectClipRect: m_dc.IntersectClipRect(rectL(in)); break;
    case kSaveDc: m_dc.Save(); break;
    case kRestoreDc: m_dc.Restore(in.I32()); break;
    // Both records begin with the same six floats. A non-finite entry or determinant drops the
    // record, so NaN or infinity never reaches the world transform.
    case kSetWorldTransform:
    case kModifyWorldTransform: {
        const double m11 = in.F32(), m12 = in.F32(), m21 = in.F32(), m22 = in.F32(), dx = in.F32(), dy = in.F32();
        const QTransform x(m11, m12, m21, m22, dx, dy);
        const bool finite = std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
                            std::isfinite(dx) && std::isfinite(dy) && std::isfinite(x.determinant());
        if (!in.Ok() || !finite)
            break;
        // SetWorldTransform carries no mode field and always replaces the transform; Modify reads
        // its mode after the matrix. Mode 1 resets, 3 appends the new matrix after the current
        // one, and unknown modes are ignored.
        const uint32_t mode = type == kSetWorldTransform ? 4 : in.U32();
        switch (mode) {
        case 1: s.world = QTransform(); break;
        case 2: s.world = x * s.world; break;  // the new transform applies first
        case 3: s.world = s.world * x; break;
        case 4: s.world = x; break;
        default: break;
        }
        break;
    }
    case kSelectObject: selectObject(in.U32()); break;
    case kDeleteObject: m_dc.Objects().Remove(in.U32()); break;
    case kCreatePen: createPen(in); break;
    case kExtCreatePen: extCreatePen(in); break;
    case kCreateBrushIndirect: createBrush(in); break;
    case kCreateMonoBrush: createDibBrush(in, true); break;
    case kCreateDibPatternBrushPt: createDibBrush(in, false); break;
    case kExtCreateFontIndirectW: createFont(in); break;
    // An empty Palette is stored so that the index is occupied and later select or delete records
    // find an object there.
    case kCreatePalette: m_dc.Objects().Put(in.U32(), Palette{}); break;
    case kAngleArc: {
        const QPointF centre = pointL(in);
        // The radius is read as unsigned, so it cannot be negative.
        const double radius = in.U32();
        const double start = in.F32(), sweep = in.F32();
        if (in.Ok() && std::isfinite(start) && std::isfinite(sweep))
            m_dc.AngleArc(centre, radius, start, sweep);
        break;
    }
    case kEllipse: m_dc.Ellipse(rectL(in)); break;
    case kRectangle: m_dc.Rectangle(rectL(in)); break;
    case kRoundRect: {
        const QRectF box = rectL(in);
        const QPointF corner = pointL(in);
        m_dc.RoundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case kArc: case kChord: case kPie: case kArcTo: {
        const QRectF box = rectL(in);
        const QPointF start = pointL(in);
        const QPointF end = pointL(in);
        if (!in.Ok())
            break;
        const auto kind = type == kArc ? DeviceContext::ArcKind::Arc
                          : type == kChord ? DeviceContext::ArcKind::Chord
                          : type == kPie ? DeviceContext::ArcKind::Pie
                                         : DeviceContext::ArcKind::ArcTo;
        m_dc.Arc(kind, box, start, end);
        break;
    }
    case kBeginPath: m_dc.BeginPath(); break;
    case kEndPath: m_dc.EndPath(); break;
    case kCloseFigure: m_dc.CloseFigure(); break;
    case kFillPath: m_dc.FillPath(); break;
    case kStrokePath: m_dc.StrokePath(); break;
    case kStrokeAndFillPath: m_dc.StrokeAndFillPath(); break;
    case kWidenPath: m_dc.WidenPath(); break;
    case kAbortPath: m_dc.AbortPath(); break;
    case kSelectClipPath: m_dc.SelectClipPath(int(in.U32())); break;
    case kExtSelectClipRgn: {
        const uint32_t bytes = in.U32();
        const int mode = int(in.U32());
        // A zero region size sends no region at all to CombineClip, together with the mode.
        if (bytes == 0)
            m_dc.CombineClip(std::nullopt, mode);
        else
            m_dc.CombineClip(regionData(in, bytes), mode);
        break;
    }
    // All four records start with bounds and a region size. Only Fill and Frame carry a brush
    // index, and only Frame carries the frame size, which comes after the brush.
    case kFillRgn: case kFrameRgn: case kPaintRgn: case kInvertRgn: {
        rectL(in);  // bounds
        const uint32_t bytes = in.U32();
        const GdiObject* brushObject = nullptr;
        QPointF frame;
        if (type == kFillRgn || type == kFrameRgn) {
            const uint32_t index = in.U32();
            brushObject = (index & kStockFlag) ? StockObject(index & ~kStockFlag) : m_dc.Objects().Get(index);
        }
        if (type == kFrameRgn)
            frame = pointL(in);
        // When the index names something other than a brush, or nothing, Fill and Frame draw
        // nothing; Paint uses the currently selected brush and Invert uses none.
        const QPainterPath region = regionData(in, bytes);
        const Brush* brush = brushObject ? std::get_if<Brush>(brushObject) : nullptr;
        if (type == kInvertRgn)
            m_dc.InvertDevicePath(region);
        else if (type == kPaintRgn)
            m_dc.FillDevicePath(region, s.brush);
        else if (brush && type == kFillRgn)
            m_dc.FillDevicePath(region, *brush);
        else if (brush)
            m_dc.FrameDevicePath(region, *brush, frame.x() * std::hypot(m_dc.DeviceToPaint().m11(), m_dc.DeviceToPaint().m12()));
        break;
    }
    case kBitBlt: case kStretchBlt: case kMaskBlt: case kAlphaBlend: case kTransparentBlt:
        bitBlt(type, in);
        break;
    case kStretchDiBits: stretchDiBits(in, false); break;
    case kSetDiBitsToDevice: stretchDiBits(in, true); break;
    case kExtTextOutA: extTextOut(in, false); break;
    case kExtTextOutW: extTextOut(in, true); break;
    case kSmallTextOut: smallTextOut(in); break;
    case kGradientFill: gradientFill(in); break;
    default:
        break;  // comments (and EMF+ inside them), palettes, colour management, unknown records
    }
}

// Reads the region header and then rectangles of 16 bytes each. The loop stops at the header's
// count or at the region's byte size, whichever comes first, so rectangles cannot be read from
// beyond the region. The rectangles are mapped into paint coordinates, and simplified() merges
// them into one outline.
QPainterPath EmfPlayback::regionData(RecordReader& in, size_t bytes)
{
    const size_t start = in.Position();
    in.U32();  // header size
    in.U32();  // type
    const uint32_t count = in.U32();
    in.U32();  // size of the rectangles
    rectL(in);  // bounds
    QPainterPath path;
    const QTransform t = m_dc.DeviceToPaint();
    for (uint32_t i = 0; i < count && in.Ok() && in.Position() + 16 <= start + bytes; ++i)
        path.addPolygon(t.map(QPolygonF(rectL(in))));
    return path.simplified();
}

// Every single-polygon record is laid out as bounds, count, then the points.
void EmfPlayback::poly(uint32_t type, RecordReader& in)
{
    rectL(in);  // bounds
    const uint32_t count = in.U32();
    // The 16-bit types are numbered 85 to 89, so type >= kPolyBezier16 marks them. Subtracting 83
    // maps each onto its 32-bit twin; for example kPolygon16 (86) becomes kPolygon (3).
    const bool small = type >= kPolyBezier16;
    const QPolygonF pts = points(in, count, small);
    // Empty means either a count of zero or too few bytes for the points, and in both cases
    // nothing is drawn.
    if (pts.isEmpty())
        return;
    switch (small ? type - (kPolyBezier16 - kPolyBezier) : type) {
    case kPolyBezier: m_dc.PolyBezier(pts); break;
    case kPolygon: m_dc.Polygon(pts); break;
    case kPolyline: m_dc.Polyline(pts); break;
    case kPolyBezierTo: m_dc.PolyBezierTo(pts); break;
    case kPolylineTo: m_dc.PolylineTo(pts); break;
    default: break;
    }
}

void EmfPlayback::polyPoly(uint32_t type, RecordReader& in)
{
    rectL(in);  // bounds
    const uint32_t polygons = in.U32();
    const uint32_t total = in.U32();
    // Each polygon needs at least a 4-byte count, so a polygon count larger than the remaining
    // bytes divided by 4 is rejected before the vector is allocated.
    if (!in.Ok() || polygons > in.Remaining() / 4)
        return;
    std::vector<uint32_t> counts(polygons);
    // The counts are summed in 64 bits so that no wrap can make a bad list match the stated total.
    uint64_t sum = 0;
    for (auto& count : counts) {
        count = in.U32();
        sum += count;
    }
    if (sum != total)
        return;
    const bool small = type == kPolyPolyline16 || type == kPolyPolygon16;
    std::vector<QPolygonF> shapes;
    // Points for all the polygons follow the count list in order. If any polygon is cut short, the
    // whole record draws nothing.
    for (uint32_t count : counts) {
        shapes.push_back(points(in, count, small));
        if (shapes.back().size() != qsizetype(count))
            return;
    }
    if (type == kPolyPolygon || type == kPolyPolygon16)
        m_dc.PolyPolygon(shapes);
    else
        m_dc.PolyPolyline(shapes);
}

// Layout: bounds, count, `count` points, and then one type byte per point. Both arrays must be
// complete, otherwise nothing is drawn.
void EmfPlayback::polyDraw(RecordReader& in, bool small)
{
    rectL(in);  // bounds
    const uint32_t count = in.U32();
    const QPolygonF pts = points(in, count, small);
    const Bytes kinds = in.Take(count);
    if (pts.size() != qsizetype(count) || kinds.size() != count)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        const int kind = kinds[i] & ~kPtCloseFigure;
        if (kind == kPtMoveTo) {
            m_dc.MoveTo(pts[i]);
        } else if (kind == kPtLineTo) {
            m_dc.LineTo(pts[i]);
        } else if (kind == kPtBezierTo && i + 2 < count) {
            m_dc.PolyBezierTo(QPolygonF{pts[i], pts[i + 1], pts[i + 2]});
            i += 2;
        }
        // After a Bezier, i already points to the segment's last point, so that point's close bit
        // decides whether the figure is closed.
        if (kinds[i] & kPtCloseFigure)
            m_dc.CloseFigure();
    }
}

void EmfPlayback::createPen(RecordReader& in)
{
    const uint32_t index = in.U32();
    Pen pen;
    pen.style = in.U32();
    // The pen width is the absolute value of the width point's x.
    pen.width = std::abs(double(in.I32()));
    in.I32();  // the y of the width point is unused
    pen.color = colorRef(in.U32());
    if (in.Ok())
        m_dc.Objects().Put(index, pen);
}

void EmfPlayback::extCreatePen(RecordReader& in)
{
    const uint32_t index = in.U32();
    in.Skip(16);  // the pattern bitmap of a pattern pen is not used
    Pen pen;
    pen.style = in.U32();
    pen.width = in.U32();
    const uint32_t brushStyle = in.U32();
    pen.color = colorRef(in.U32());
    in.U32();  // hatch
    const uint32_t entries = in.U32();
    // A geometric pen keeps its width; any other pen is one device pixel wide.
    if (!(pen.style & gdi::kPsGeometric))
        pen.width = 0;  // a cosmetic pen is one pixel wide
    // A null brush makes the pen invisible: the style bits are replaced by the null style while
    // the other bits (end caps, joins, geometric) are kept.
    if (brushStyle == gdi::kBsNull)
        pen.style = (pen.style & ~gdi::kPsStyleMask) | gdi::kPsNull;
    // The user dash list is capped at 64 entries however many the record claims.
    for (uint32_t i = 0; i < entries && i < 64 && in.Ok(); ++i)
        pen.userDashes.push_back(in.U32());
    if (in.Ok())
        m_dc.Objects().Put(index, pen);
}

void EmfPlayback::createBrush(RecordReader& in)
{
    const uint32_t index = in.U32();
    Brush brush;
    brush.style = in.U32();
    brush.color = colorRef(in.U32());
    brush.hatch = in.U32();
    if (in.Ok())
        m_dc.Objects().Put(index, brush);
}

// Both offsets are counted from the start of the record. When there is no bitmap info the result
// is a null image. The orientation is reported before decoding, so the caller sees it even if
// decoding fails. Bit 0 of usage chooses palette indices over RGB colours.
QImage EmfPlayback::dib(const RecordReader& in, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
                        uint32_t usage, bool alpha, bool* bottomUp)
{
    const Bytes info = in.Slice(offBmi, cbBmi);
    const Bytes bits = in.Slice(offBits, cbBits);
    if (info.empty())
        return {};
    if (bottomUp)
        *bottomUp = IsBottomUpDib(info);
    return DecodeDib(info, bits, {DibColorUsage(usage & 1), alpha});
}

void EmfPlayback::createDibBrush(RecordReader& in, bool mono)
{
    const uint32_t index = in.U32();
    const uint32_t usage = in.U32();
    const uint32_t offBmi = in.U32(), cbBmi = in.U32(), offBits = in.U32(), cbBits = in.U32();
    if (!in.Ok())
        return;
    Brush brush;
    // A mono brush becomes a pattern brush and any other becomes a DIB pattern brush. The brush is
    // stored even when its pattern fails to decode and is null.
    brush.style = mono ? gdi::kBsPattern : gdi::kBsDibPatternPt;
    brush.pattern = dib(in, offBmi, cbBmi, offBits, cbBits, usage);
    m_dc.Objects().Put(index, brush);
}

void EmfPlayback::createFont(RecordReader& in)
{
    const uint32_t index = in.U32();
    Font font = ReadFontFields(in, true);
    // The face name is 32 UTF-16 units (64 bytes) and ends at the first NUL; with no NUL, all 32
    // are kept.
    const QString face = DecodeUtf16Text(in.Take(64), false);
    font.face = face.left(face.indexOf(QChar(0)) < 0 ? face.size() : face.indexOf(QChar(0))).toStdString();
    if (in.Ok())
        m_dc.Objects().Put(index, font);
}

void EmfPlayback::selectObject(uint32_t index)
{
    // An index that is not in the table, or a stock number that StockObject does not resolve,
    // leaves the selection unchanged.
    const GdiObject* object = (index & kStockFlag) ? StockObject(index & ~kStockFlag) : m_dc.Objects().Get(index);
    if (object)
        m_dc.Select(*object);
}

void EmfPlayback::extTextOut(RecordReader& in, bool wide)
{
    rectL(in);  // bounds
    // The text record starts with a reference point, character count, string offset, options,
    // rectangle and advance offset.
    in.Skip(12);  // graphics mode, scales
    const QPointF reference = pointL(in);
    const uint32_t chars = in.U32();
    const uint32_t offString = in.U32();
    TextOptions options;
    options.flags = in.U32();
    const QRectF rectangle = rectL(in);
    const uint32_t offDx = in.U32();
    if (!in.Ok())
        return;
    // An all-zero rectangle means the text has no clipping or opaque rectangle.
    if (!rectangle.isNull())
        options.rectangle = rectangle;
    // Text in the Symbol font is decoded differently, whichever string width the record uses.
    const bool symbol = m_dc.State().font.face == "Symbol";
    const Bytes text = in.Slice(offString, size_t(chars) * (wide ? 2 : 1));
    // The string offset is counted from the record start. An empty slice for a non-empty string
    // means the string lies outside the record, and the record is dropped.
    if (text.empty() && chars > 0)
        return;
    const QString string = wide ? DecodeUtf16Text(text, symbol) : DecodeAnsiText(text, m_dc.State().font.charset, symbol);
    const bool pdy = options.flags & gdi::kEtoPdy;
    // Each character has one advance of 4 bytes, or with the PDY option an x and y pair of 8
    // bytes. Advances are read only when there is an offset and the slice holds data.
    RecordReader dx(in.Slice(offDx, size_t(chars) * (pdy ? 8 : 4)));
    if (offDx != 0 && dx.Size() > 0) {
        for (uint32_t i = 0; i < chars; ++i) {
            options.advances.push_back(dx.I32());
            if (pdy)
                options.verticalAdvances.push_back(dx.I32());
        }
    }
    // The advances of an ANSI string are listed per byte, so AdvancesPerCharacter matches them to
    // the decoded characters using the font's charset.
    if (!wide)
        options.advances = AdvancesPerCharacter(text, m_dc.State().font.charset, options.advances);
    m_dc.TextOut(reference, string, options);
}

void EmfPlayback::smallTextOut(RecordReader& in)
{
    const QPointF reference = pointL(in);
    const uint32_t chars = in.U32();
    TextOptions options;
    options.flags = in.U32();
    in.Skip(12);  // graphics mode, scales
    // The rectangle is present only when kEtoNoRect is clear; otherwise the text follows the
    // scales straight away.
    if (!(options.flags & kEtoNoRect))
        options.rectangle = rectL(in);
    const bool narrow = options.flags & kEtoSmallChars;
    const Bytes text = in.Take(size_t(chars) * (narrow ? 1 : 2));
    if (!in.Ok())
        return;
    const bool symbol = m_dc.State().font.face == "Symbol";
    m_dc.TextOut(reference, narrow ? DecodeAnsiText(text, m_dc.State().font.charset, symbol) : DecodeUtf16Text(text, symbol),
                 options);
}

// Handles the five blit records, which share their layout up to the bitmap offsets. Every record
// except BitBlt then adds a source width and height. Without these, the source size equals the
// destination size.
void EmfPlayback::bitBlt(uint32_t type, RecordReader& in)
{
    rectL(in);  // bounds
    const QPointF dest = pointL(in);
    const double destW = in.I32(), destH = in.I32();
    const uint32_t rop = in.U32();  // the blend function or transparent colour for those records
    const double srcX = in.I32(), srcY = in.I32();
    in.Skip(24 + 4);  // source transform, background colour
    const uint32_t usage = in.U32();
    const uint32_t offBmi = in.U32(), cbBmi = in.U32(), offBits = in.U32(), cbBits = in.U32();
    double srcW = destW, srcH = destH;
    if (type != kBitBlt) {
        srcW = in.I32();
        srcH = in.I32();
    }
    if (!in.Ok())
        return;
    const QRectF destRect(dest, QSizeF(destW, destH));
    // No source bitmap means a pattern operation with the selected brush. Only BitBlt and
    // StretchBlt do that; the other types then draw nothing.
    if (cbBmi == 0) {
        if (type == kBitBlt || type == kStretchBlt)
            m_dc.PatBlt(destRect, rop);
        return;
    }
    // For AlphaBlend the rop field holds the blend function: bit 24 asks for per-pixel alpha, and
    // bits 16 to 23 give the constant alpha.
    const bool perPixelAlpha = type == kAlphaBlend && ((rop >> 24) & 1);
    bool bottomUp = true;
    QImage image = dib(in, offBmi, cbBmi, offBits, cbBits, usage, perPixelAlpha, &bottomUp);
    if (image.isNull())
        return;
    // MaskBlt copies at the destination size, so the source size is the destination size.
    if (type == kMaskBlt)
        srcW = destW, srcH = destH;
    QRectF source(srcX, srcY, srcW, srcH);
    // Record source y counts from the bottom of a bottom-up DIB. For example, with a 100-row image
    // and a source at y 10 of height 20, the bottom is 30 and the rectangle moves to top 70 in the
    // image's top-down rows.
    if (bottomUp)
        source.moveTop(image.height() - source.bottom());
    uint32_t drawRop = rop;
    if (type == kAlphaBlend) {
        // The pixels are reinterpreted, not converted, so the decoded colours are taken as already
        // premultiplied by their alpha.
        if (perPixelAlpha)
            image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        const int constantAlpha = int((rop >> 16) & 0xFF);
        // Painting the image with an opacity onto a transparent buffer scales every channel,
        // including alpha; a constant alpha of 128 gives an opacity of about 0.502.
        if (constantAlpha < 255) {
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
            faded.fill(Qt::transparent);
            QPainter fader(&faded);
            fader.setOpacity(constantAlpha / 255.0);
            fader.drawImage(0, 0, image);
            fader.end();
            image = faded;
        }
        // The blend, transparency and mask are now built into the image's alpha, so all three
        // records draw as a plain source copy.
        drawRop = gdi::kSrcCopy;
    } else if (type == kTransparentBlt) {
        const QRgb key = colorRef(rop).rgb();
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The alpha byte is forced to opaque before comparing, so the key matches on
                // colour only, and matching pixels become fully transparent.
                if ((row[x] | 0xFF000000) == key)
                    row[x] = 0;
            }
        }
        drawRop = gdi::kSrcCopy;
    } else if (type == kMaskBlt) {
        // The usual mask use: where the mask is set the source is copied,
        // elsewhere the destination stays.
        in.Skip(8);  // mask origin
        const uint32_t maskUsage = in.U32();
        const uint32_t mOffBmi = in.U32(), mCbBmi = in.U32(), mOffBits = in.U32(), mCbBits = in.U32();
        const QImage mask = in.Ok() ? dib(in, mOffBmi, mCbBmi, mOffBits, mCbBits, maskUsage) : QImage();
        if (!mask.isNull()) {
            image = image.convertToFormat(QImage::Format_ARGB32);
            // Rows are matched by index and only the area the image and mask share is tested; a
            // mask pixel whose grey level is below 128 clears the image pixel.
            for (int y = 0; y < image.height() && y < mask.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                const auto* bits = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
                for (int x = 0; x < image.width() && x < mask.width(); ++x) {
                    if (qGray(bits[x]) < 128)
                        row[x] = 0;
                }
            }
        }
        drawRop = gdi::kSrcCopy;
    }
    m_dc.DrawBitmap(destRect, image, source, drawRop);
}

// StretchDIBits and SetDIBitsToDevice share their layout up to the usage field. Only the stretch
// record then adds a raster operation and a destination size; the device record draws at source
// size with a plain copy.
void EmfPlayback::stretchDiBits(RecordReader& in, bool toDevice)
{
    rectL(in);  // bounds
    const QPointF dest = pointL(in);
    const double srcX = in.I32(), srcY = in.I32(), srcW = in.I32(), srcH = in.I32();
    const uint32_t offBmi = in.U32(), cbBmi = in.U32(), offBits = in.U32(), cbBits = in.U32();
    const uint32_t usage = in.U32();
    uint32_t rop = gdi::kSrcCopy;
    double destW = srcW, destH = srcH;
    if (!toDevice) {
        rop = in.U32();
        destW = in.I32();
        destH = in.I32();
    }
    if (!in.Ok())
        return;
    bool bottomUp = true;
    const QImage image = dib(in, offBmi, cbBmi, offBits, cbBits, usage, false, &bottomUp);
    // When there is no bitmap info, the record is treated as a pattern operation over the
    // destination; other decoding failures draw nothing.
    if (image.isNull()) {
        if (cbBmi == 0)
            m_dc.PatBlt(QRectF(dest, QSizeF(destW, destH)), rop);
        return;
    }
    QRectF source(srcX, srcY, srcW, srcH);
    if (bottomUp)
        source.moveTop(image.height() - source.bottom());
    m_dc.DrawBitmap(QRectF(dest, QSizeF(destW, destH)), image, source, rop);
}

void EmfPlayback::gradientFill(RecordReader& in)
{
    rectL(in);  // bounds
    const uint32_t vertexCount = in.U32();
    const uint32_t shapeCount = in.U32();
    const uint32_t mode = in.U32();
    // Each vertex is 16 bytes: x and y as 32-bit values, then four 16-bit colour channels. The
    // count is checked against the remaining bytes before the vector is allocated.
    constexpr size_t kVertexSize = 16;
    if (!in.Ok() || vertexCount > in.Remaining() / kVertexSize)
        return;
    struct Vertex { QPointF at; QColor color; };
    std::vector<Vertex> vertices(vertexCount);
    for (auto& v : vertices) {
        v.at = pointL(in);
        // Only the high byte of each 16-bit channel is kept, so 0xFF00 gives 255.
        const int r = in.U16() >> 8, g = in.U16() >> 8, b = in.U16() >> 8;
        in.U16();  // alpha is not used by GDI's gradient fill
        v.color = QColor(r, g, b);
    }
    const QTransform t = m_dc.LogicalToPaint();
    for (uint32_t i = 0; i < shapeCount && in.Ok(); ++i) {
        // The mean is a truncating integer average; red, green and blue corners give (85, 85, 85).
        if (mode == 2) {  // triangles: shown in the mean colour of their corners
            const uint32_t a = in.U32(), b = in.U32(), c = in.U32();
            // An index out of range stops the whole record, while shapes already drawn stay drawn.
            if (!in.Ok() || a >= vertexCount || b >= vertexCount || c >= vertexCount)
                return;
            QPainterPath path;
            path.addPolygon(t.map(QPolygonF{vertices[a].at, vertices[b].at, vertices[c].at}));
            const QColor mean((vertices[a].color.red() + vertices[b].color.red() + vertices[c].color.red()) / 3,
                              (vertices[a].color.green() + vertices[b].color.green() + vertices[c].color.green()) / 3,
                              (vertices[a].color.blue() + vertices[b].color.blue() + vertices[c].color.blue()) / 3);
            Brush brush;
            brush.color = mean;
            m_dc.FillDevicePath(path, brush);
            continue;
        }
        const uint32_t upperLeft = in.U32(), lowerRight = in.U32();
        if (!in.Ok() || upperLeft >= vertexCount || lowerRight >= vertexCount)
            return;
        const Vertex& from = vertices[upperLeft];
        const Vertex& to = vertices[lowerRight];
        const QRectF box(from.at, to.at);
        // Mode 0 runs the gradient horizontally along the upper-left vertex's row. Any other mode
        // except 2 runs it vertically down that vertex's column.
        const QPointF end = mode == 0 ? QPointF(to.at.x(), from.at.y()) : QPointF(from.at.x(), to.at.y());
        QLinearGradient gradient(t.map(from.at), t.map(end));
        gradient.setColorAt(0, from.color);
        gradient.setColorAt(1, to.color);
        QPainterPath path;
        path.addPolygon(t.map(QPolygonF(box.normalized())));
        m_dc.FillDeviceWith(path, QBrush(gradient));
    }
}

} // namespace

// Fields are read in header order, and the validity check comes only after all of them, since each
// read on a short file just leaves the reader not Ok.
std::optional<EmfInfo> ReadEmfInfo(Bytes file)
{
    RecordReader in(file);
    const uint32_t type = in.U32();
    const uint32_t headerSize = in.U32();
    const QRectF bounds = [&] {
        const double l = in.I32(), t = in.I32(), r = in.I32(), b = in.I32();
        // The bounds are inclusive, so one is added to the right and bottom edges; bounds from 0
        // to 99 give a width of 100.
        return QRectF(QPointF(l, t), QPointF(r + 1, b + 1));
    }();
    const double frameL = in.I32(), frameT = in.I32(), frameR = in.I32(), frameB = in.I32();
    const uint32_t signature = in.U32();
    in.Skip(12);  // version, bytes, records
    EmfInfo info;
    info.handles = in.U16();
    in.U16();  // reserved
    const uint32_t descriptionChars = in.U32();
    const uint32_t descriptionOffset = in.U32();
    in.U32();  // palette entries
    const double deviceX = in.I32(), deviceY = in.I32(), mmX = in.I32(), mmY = in.I32();
    if (!in.Ok() || type != kHeader || signature != kSignature || headerSize < kMinimumHeaderSize ||
        headerSize > file.size())
        return std::nullopt;
    // The header's extensions are there only when the description (which
    // the header size may include) does not start where they would be.
    const size_t extensionsEnd = descriptionChars > 0 && descriptionOffset > 0 ? descriptionOffset : headerSize;
    double umX = 0, umY = 0;
    // The micrometre size sits at bytes 100 to 107, after 12 bytes of pixel-format and OpenGL
    // fields, so the header must reach 108 bytes.
    if (headerSize >= 108 && extensionsEnd >= 108) {
        in.Skip(12);  // pixel format, OpenGL
        umX = in.I32();
        umY = in.I32();
    }
    // Pixel density is device pixels divided by the device size in millimetres. The micrometre
    // size is preferred and the millimetre size used otherwise. Any missing or non-positive value
    // falls back to 96 pixels per inch, about 3.78 per mm; a 1920-pixel device 508000 µm wide also
    // gives 3.78.
    constexpr double kScreenPixelsPerMm = 96 / 25.4;
    const double widthMm = umX > 0 ? umX / 1000 : mmX;
    const double heightMm = umY > 0 ? umY / 1000 : mmY;
    info.pixelsPerMm = QSizeF(deviceX > 0 && widthMm > 0 ? deviceX / widthMm : kScreenPixelsPerMm,
                              deviceY > 0 && heightMm > 0 ? deviceY / heightMm : kScreenPixelsPerMm);
    const QRectF frameHundredthsMm(QPointF(frameL, frameT), QPointF(frameR, frameB));
    // The frame is in hundredths of a millimetre; at 3.78 pixels per mm, a frame edge at 2540 maps
    // to 96 pixels. Without a usable frame the pixel bounds are used, and without those too the
    // file is rejected.
    if (frameHundredthsMm.width() > 0 && frameHundredthsMm.height() > 0) {
        const double sx = info.pixelsPerMm.width() / 100, sy = info.pixelsPerMm.height() / 100;
        info.frame = QRectF(frameL * sx, frameT * sy, frameHundredthsMm.width() * sx, frameHundredthsMm.height() * sy);
        info.frameMm = frameHundredthsMm.size() / 100;
    } else if (bounds.width() > 0 && bounds.height() > 0) {
        info.frame = bounds;
        info.frameMm = QSizeF(bounds.width() / info.pixelsPerMm.width(), bounds.height() / info.pixelsPerMm.height());
    } else {
        return std::nullopt;
    }
    return info;
}

void PlayEmf(Bytes file, const EmfInfo& info, QPainter& painter, const QRectF& target)
{
    const QRectF& f = info.frame;
    // The transforms apply left to right: move the frame's corner to the origin, scale the frame
    // to the target's size, then move it to the target's corner.
    const QTransform frameToTarget = QTransform::fromTranslate(-f.x(), -f.y()) *
                                     QTransform::fromScale(target.width() / f.width(), target.height() / f.height()) *
                                     QTransform::fromTranslate(target.x(), target.y());
    // The object table gets one slot more than the header's handle count, and never fewer than
    // 1024.
    DeviceContext dc(painter, frameToTarget, info.pixelsPerMm, std::max<size_t>(size_t(info.handles) + 1, 1024));
    EmfPlayback playback(dc);
    RecordReader in(file);
    while (in.Ok() && in.Remaining() >= 8) {
        const size_t start = in.Position();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        // A size below 8 could not hold its own type and size, and a size beyond the file would
        // read past it, so either one ends playback, as does the end-of-file record.
        if (size < 8 || size > in.Size() - start || type == kEof)
            return;
        // The header was already read by ReadEmfInfo. Each record gets a reader limited to its own
        // bytes, so an overlong field read stays inside it, and seeking by the stated size keeps
        // the walk in step whatever a record's decoder consumed.
        if (type != kHeader)
            playback.Play(type, RecordReader(in.Slice(start, size)));
        in.Seek(start + size);
    }
}

} // namespace zel::detail

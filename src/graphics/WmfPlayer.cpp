/*
 * Reads and plays Windows metafiles. ReadWmfInfo parses the optional placeable header and the
 * standard header. When there is no placeable header, it scans the records for the first window
 * origin and extent to get the frame. forEachRecord walks the size-prefixed records and hands each
 * parameter block to a visitor. WmfPlayback turns each record into state changes or drawing calls
 * on a DeviceContext, whose object table holds the pens, brushes, fonts and regions that later
 * records select or delete by index. play maps the frame onto a target rectangle; PlayWmf draws
 * through it, and MeasureWmf runs it on a one-pixel scratch image to collect the painted bounds.
 */
#include "graphics/WmfPlayer.h"

#include "graphics/DeviceContext.h"
#include "graphics/Dib.h"
#include "graphics/TextDecoding.h"

#include <QImage>
#include <QPainter>

namespace zel::detail {

namespace {

// ReadWmfInfo compares the file's first 32-bit word with this key; a match means kPlaceableSize
// bytes of placeable header come before the standard header.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
// The standard header is this many bytes, and ReadWmfInfo requires its header-size field, counted
// in 16-bit words, to equal kHeaderSize / 2, that is 9.
constexpr size_t kHeaderSize = 18;
// play gives the object table at least this many slots, even when the header declares fewer
// objects.
constexpr size_t kMinimumObjectSlots = 1024;

// Record functions.
enum : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kRealizePalette = 0x0035,
    kSetPalEntries = 0x0037,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetRelAbs = 0x0105,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kSetTextCharExtra = 0x0108,
    kRestoreDc = 0x0127,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kResizePalette = 0x0139,
    kDibCreatePatternBrush = 0x0142,
    kSetLayout = 0x0149,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetTextJustification = 0x020A,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kFillRegion = 0x0228,
    kSetMapperFlags = 0x0231,
    kSelectPalette = 0x0234,
    kCreatePalette = 0x00F7,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kFloodFill = 0x0419,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kFrameRegion = 0x0429,
    kAnimatePalette = 0x0436,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kExtFloodFill = 0x0548,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kEscape = 0x0626,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kBitBlt = 0x0922,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kStretchBlt = 0x0B23,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

// The low byte is red, the next green and the third blue, and the top byte is ignored. For
// example, 0x00FF8000 gives red 0, green 128 and blue 255.
QColor colorRef(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Walks the records of a file, handing each function and parameters on.
template <class Visit>
void forEachRecord(Bytes file, const WmfInfo& info, Visit&& visit)
{
    RecordReader in(file);
    in.Seek(info.firstRecord);
    while (in.Ok() && in.Remaining() >= 6) {
        const size_t start = in.Position();
        // A record's size field counts 16-bit words from the record's own start; it is doubled in
        // 64 bits, so a huge count cannot wrap before the bounds check.
        const uint64_t bytes = uint64_t(in.U32()) * 2;
        const uint16_t function = in.U16();
        // A size below the 6 bytes of the size and function fields, or one that runs past the
        // data, ends the walk, as does the end record.
        if (bytes < 6 || bytes > in.Size() - start || function == kEof)
            return;
        // The visitor gets only the parameters. For example, a record of 5 words is 10 bytes,
        // which leaves 4 bytes of parameters. A visitor returning false ends the walk.
        if (!visit(function, RecordReader(in.Slice(start + 6, size_t(bytes) - 6))))
            return;
        // The next record is found from the declared size, not from how much the visitor read.
        in.Seek(start + size_t(bytes));
    }
}

// Holds only a reference to the device context. Every drawing state and object lives there, so
// each Play call works on what earlier records left behind.
class WmfPlayback {
public:
    WmfPlayback(DeviceContext& dc) : m_dc(dc) {}

    void Play(uint16_t function, RecordReader in);

private:
    QPointF point(RecordReader& in)  // y first, as the records store it
    {
        const double y = in.I16();
        const double x = in.I16();
        return {x, y};
    }
    QRectF rect(RecordReader& in)  // bottom, right, top, left
    {
        const double bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // Point lists store x before y, unlike single points. The reservation is capped by the bytes
    // actually left, so a bogus count cannot reserve more than the data holds.
    QPolygonF points(RecordReader& in, size_t count)
    {
        QPolygonF polygon;
        polygon.reserve(qsizetype(std::min(count, in.Remaining() / 4)));
        for (size_t i = 0; i < count && in.Ok(); ++i) {
            const double x = in.I16();
            const double y = in.I16();
            polygon << QPointF(x, y);
        }
        // A truncated list yields an empty polygon rather than a partial one.
        if (!in.Ok())
            polygon.clear();
        return polygon;
    }
    // New objects take the first free slot, and later select and delete records address them by
    // that index.
    void addObject(GdiObject object) { m_dc.Objects().AddAtFreeSlot(std::move(object)); }
    // Both lookups return null when the slot is empty or holds another kind of object.
    const Region* region(uint16_t index) { return std::get_if<Region>(m_dc.Objects().Get(index)); }
    const Brush* brush(uint16_t index) { return std::get_if<Brush>(m_dc.Objects().Get(index)); }

    void createPen(RecordReader& in);
    void createBrush(RecordReader& in);
    void createFont(RecordReader& in);
    void createRegion(RecordReader& in);
    void createPatternBrush(RecordReader& in, bool dib);
    void selectObject(uint16_t index);
    void textOut(RecordReader& in);
    void extTextOut(RecordReader& in);
    void bitmap(uint16_t function, RecordReader& in);
    void drawDib(Bytes dib, uint32_t usage, const QRectF& dest, QRectF source, uint32_t rop);

    DeviceContext& m_dc;
};

void WmfPlayback::Play(uint16_t function, RecordReader in)
{
    DcState& s = m_dc.State();
    switch (function) {
    case kSetBkColor: s.bkColor = colorRef(in.U32()); break;
    case kSetBkMode: s.bkMode = in.U16(); break;
    case kSetMapMode: {
        // The picture is always scaled into the target; only the choice
        // between equal and free scaling of the axes is the file's.
        const int mode = in.U16();
        s.mapMode = mode == gdi::kMmIsotropic ? gdi::kMmIsotropic : gdi::kMmAnisotropic;
        break;
    }
    case kSetRop2: s.rop2 = in.U16(); break;
    case kSetPolyFillMode: s.polyFillMode = in.U16(); break;
    case kSetTextCharExtra: s.charExtra = in.I16(); break;
    case kSetTextColor: s.textColor = colorRef(in.U32()); break;
    case kSetTextAlign: s.textAlign = in.U16(); break;
    case kSetWindowOrg: s.windowOrg = point(in); break;
    // The extent is read through point, so its y comes first, as the record stores it.
    case kSetWindowExt: {
        const QPointF ext = point(in);
        s.windowExt = QSizeF(ext.x(), ext.y());
        break;
    }
    case kOffsetWindowOrg: s.windowOrg += point(in); break;
    case kScaleWindowExt: {
        // The record stores the y pair before the x pair, each with the denominator first. For
        // example, a width of 1000 with xNum 1 and xDenom 2 becomes 500. A zero denominator leaves
        // the extent untouched.
        const double yDenom = in.I16(), yNum = in.I16(), xDenom = in.I16(), xNum = in.I16();
        if (xDenom != 0 && yDenom != 0)
            s.windowExt = QSizeF(s.windowExt.width() * xNum / xDenom, s.windowExt.height() * yNum / yDenom);
        break;
    }
    case kSetViewportOrg:
    case kSetViewportExt:
    case kOffsetViewportOrg:
    case kScaleViewportExt:
        break;  // the viewport is the target rectangle
    case kSaveDc: m_dc.Save(); break;
    case kRestoreDc: m_dc.Restore(in.I16()); break;
    case kMoveTo: m_dc.MoveTo(point(in)); break;
    case kLineTo: m_dc.LineTo(point(in)); break;
    case kPolyline:
    case kPolygon: {
        // The point count precedes the points.
        const QPolygonF polygon = points(in, in.U16());
        function == kPolygon ? m_dc.Polygon(polygon) : m_dc.Polyline(polygon);
        break;
    }
    // Layout: the polygon count, then every polygon's size, then all points in order; sizes 3 and
    // 4 are followed by 7 points. Nothing is drawn unless the whole record was read.
    case kPolyPolygon: {
        const uint16_t count = in.U16();
        std::vector<uint16_t> sizes;
        for (uint16_t i = 0; i < count && in.Ok(); ++i)
            sizes.push_back(in.U16());
        std::vector<QPolygonF> polygons;
        for (uint16_t size : sizes)
            polygons.push_back(points(in, size));
        if (in.Ok())
            m_dc.PolyPolygon(polygons);
        break;
    }
    case kRectangle: m_dc.Rectangle(rect(in)); break;
    case kEllipse: m_dc.Ellipse(rect(in)); break;
    case kRoundRect: {
        // The corner height and width come before the bounding rectangle.
        const double height = in.I16(), width = in.I16();
        m_dc.RoundRect(rect(in), QSizeF(width, height));
        break;
    }
    case kArc:
    case kPie:
    case kChord: {
        // The end point is stored before the start point, and both come before the box; the shape
        // is drawn only when all of them were read.
        const QPointF end = point(in);
        const QPointF start = point(in);
        const QRectF box = rect(in);
        const auto kind = function == kArc ? DeviceContext::ArcKind::Arc
                          : function == kPie ? DeviceContext::ArcKind::Pie
                                             : DeviceContext::ArcKind::Chord;
        if (in.Ok())
            m_dc.Arc(kind, box, start, end);
        return;
    }
    case kSetPixel: {
        // The color comes before the position.
        const QColor color = colorRef(in.U32());
        m_dc.SetPixel(point(in), color);
        break;
    }
    case kPatBlt: {
        // The raster operation comes first, then height, width and the origin with y first.
        const uint32_t rop = in.U32();
        const double height = in.I16(), width = in.I16();
        const QPointF origin = point(in);
        m_dc.PatBlt(QRectF(origin, QSizeF(width, height)), rop);
        break;
    }
    case kExcludeClipRect: m_dc.ExcludeClipRect(rect(in)); break;
    case kIntersectClipRect: m_dc.IntersectClipRect(rect(in)); break;
    case kOffsetClipRgn: m_dc.OffsetClip(point(in)); break;
    case kSelectClipRegion: {
        const Region* r = region(in.U16());
        // The region's logical path is mapped into painter coordinates before it replaces the
        // clip. An index with no region passes no path instead.
        if (r)
            m_dc.CombineClip(m_dc.LogicalToPaint().map(r->path), gdi::kRgnCopy);
        else
            m_dc.CombineClip(std::nullopt, gdi::kRgnCopy);
        break;
    }
    case kFillRegion: {
        // The region index precedes the brush index, so it must be read first.
        const uint16_t regionIndex = in.U16();
        const Brush* b = brush(in.U16());
        if (const Region* r = region(regionIndex); r && b)
            m_dc.FillDevicePath(m_dc.LogicalToPaint().map(r->path), *b);
        break;
    }
    case kPaintRegion:
        if (const Region* r = region(in.U16()))
            m_dc.FillDevicePath(m_dc.LogicalToPaint().map(r->path), s.brush);
        break;
    case kInvertRegion:
        if (const Region* r = region(in.U16()))
            m_dc.InvertDevicePath(m_dc.LogicalToPaint().map(r->path));
        break;
    case kFrameRegion: {
        const uint16_t regionIndex = in.U16();
        const Brush* b = brush(in.U16());
        // Only the width is used; it is scaled by the length of the mapping's first column. For
        // example, m11 = 2 and m12 = 0 turn a width of 3 into 6.
        in.I16();  // height
        const double width = in.I16();
        if (const Region* r = region(regionIndex); r && b) {
            const QTransform t = m_dc.LogicalToPaint();
            m_dc.FrameDevicePath(t.map(r->path), *b, width * std::hypot(t.m11(), t.m12()));
        }
        break;
    }
    case kCreatePenIndirect: createPen(in); break;
    case kCreateBrushIndirect: createBrush(in); break;
    case kCreateFontIndirect: createFont(in); break;
    case kCreateRegion: createRegion(in); break;
    // The palette's content is ignored, but it still takes a slot, so that the indexes of later
    // objects match the file's numbering.
    case kCreatePalette: addObject(Palette{}); break;
    case kCreatePatternBrush: createPatternBrush(in, false); break;
    case kDibCreatePatternBrush: createPatternBrush(in, true); break;
    case kSelectObject: selectObject(in.U16()); break;
    case kDeleteObject: m_dc.Objects().Remove(in.U16()); break;
    case kTextOut: textOut(in); break;
    case kExtTextOut: extTextOut(in); break;
    case kBitBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
    case kSetDibToDev:
        bitmap(function, in);
        break;
    default:
        break;  // escapes, palettes, flood fills and records we do not know
    }
}

// The width point's x is the pen width; a negative width is made positive.
void WmfPlayback::createPen(RecordReader& in)
{
    Pen pen;
    pen.style = in.U16();
    pen.width = in.I16();
    in.I16();  // the y of the width point is unused
    pen.color = colorRef(in.U32());
    pen.width = std::abs(pen.width);
    addObject(pen);
}

void WmfPlayback::createBrush(RecordReader& in)
{
    Brush brush;
    brush.style = in.U16();
    brush.color = colorRef(in.U32());
    brush.hatch = in.U16();
    addObject(brush);
}

// After the fields that ReadFontFields consumes, up to 32 bytes hold the face name, which ends at
// the first zero or at the end of the data. The name is decoded in the font's own character set,
// never as Symbol.
void WmfPlayback::createFont(RecordReader& in)
{
    Font font = ReadFontFields(in, false);
    const size_t faceBytes = std::min<size_t>(in.Remaining(), 32);
    const Bytes face = in.Take(faceBytes);
    size_t length = 0;
    while (length < face.size() && face[length] != 0)
        ++length;
    font.face = DecodeAnsiText(face.first(length), font.charset, false).toStdString();
    addObject(font);
}

void WmfPlayback::createRegion(RecordReader& in)
{
    // Only the scan count is needed from the header; each scan that follows holds a coordinate
    // count, top, bottom, then left and right pairs, and the count again.
    in.Skip(10);  // chain, type, object count, region size
    const uint16_t scanCount = in.U16();
    in.Skip(10);  // largest scan, bounding rectangle
    Region region;
    for (uint16_t i = 0; i < scanCount && in.Ok(); ++i) {
        const uint16_t count = in.U16();
        const double top = in.I16();
        const double bottom = in.I16();
        // The count counts coordinates, so a count of 4 yields two rectangles, and an odd final
        // coordinate is ignored.
        for (uint16_t k = 0; k + 1 < count && in.Ok(); k += 2) {
            const double left = in.I16();
            const double right = in.I16();
            region.path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
        in.U16();  // count again
    }
    // Simplifying merges the many scan rectangles into one outline.
    region.path = region.path.simplified();
    addObject(region);
}

void WmfPlayback::createPatternBrush(RecordReader& in, bool dib)
{
    Brush brush;
    brush.style = gdi::kBsPattern;
    if (dib) {
        // The DIB form keeps kBsPattern only when the record says so, and treats any other value
        // as a DIB pattern. The low bit of the usage word selects how the DIB's colors are read,
        // and the rest of the record is the packed DIB.
        brush.style = in.U16() == gdi::kBsPattern ? gdi::kBsPattern : gdi::kBsDibPattern;
        const uint32_t usage = in.U16();
        brush.pattern = DecodePackedDib(in.Take(in.Remaining()), {DibColorUsage(usage & 1)});
    } else {
        in.I16();  // type
        // The older form carries a 16-bit bitmap header whose fields precede its bits.
        const int width = in.I16(), height = in.I16(), widthBytes = in.I16();
        const int planes = in.U8(), bitsPixel = in.U8();
        in.Skip(4 + 18);  // the bits pointer of the partial object, reserved bytes
        brush.pattern = DecodeMonochromeBitmap16(width, height, widthBytes, planes, bitsPixel, in.Take(in.Remaining()));
    }
    addObject(brush);
}

void WmfPlayback::selectObject(uint16_t index)
{
    const GdiObject* object = m_dc.Objects().Get(index);
    if (!object)
        return;
    // Selecting a region replaces the clip rather than becoming a current object. An index with no
    // object is ignored.
    if (const auto* r = std::get_if<Region>(object))
        m_dc.CombineClip(m_dc.LogicalToPaint().map(r->path), gdi::kRgnCopy);
    else
        m_dc.Select(*object);
}

void WmfPlayback::textOut(RecordReader& in)
{
    const int16_t length = in.I16();
    if (length <= 0)
        return;
    // The string is padded to an even length; length 5 takes 6 bytes, decodes only the first 5,
    // and the position follows the padding.
    const Bytes text = in.Take(size_t(length) + (length & 1));
    const QPointF at = point(in);
    if (!in.Ok())
        return;
    const Font& font = m_dc.State().font;
    // Only a face named exactly "Symbol" switches decoding to the Symbol mapping.
    m_dc.TextOut(at, DecodeAnsiText(text.first(size_t(length)), font.charset, font.face == "Symbol"), {});
}

void WmfPlayback::extTextOut(RecordReader& in)
{
    // Here the position comes first, and the clip or opaque rectangle is present only when one of
    // those two flags is set.
    const QPointF at = point(in);
    const int16_t length = in.I16();
    TextOptions options;
    options.flags = in.U16();
    if (options.flags & (gdi::kEtoOpaque | gdi::kEtoClipped)) {
        const double left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
        options.rectangle = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    if (!in.Ok() || length < 0)
        return;
    const Bytes text = in.Take(size_t(length));
    if (!in.Ok())
        return;
    // The pad byte of an odd-length string sits between the text and the advances.
    in.Skip(size_t(length) & 1);
    // Advances, one per byte, are used only when all of them fit in the record; otherwise the list
    // stays empty and so does its merged form.
    if (in.Remaining() >= size_t(length) * 2) {
        for (int16_t i = 0; i < length; ++i)
            options.advances.push_back(in.I16());
    }
    const Font& font = m_dc.State().font;
    options.advances = AdvancesPerCharacter(text, font.charset, options.advances);
    m_dc.TextOut(at, DecodeAnsiText(text, font.charset, font.face == "Symbol"), options);
}

void WmfPlayback::drawDib(Bytes dib, uint32_t usage, const QRectF& dest, QRectF source, uint32_t rop)
{
    const QImage image = DecodePackedDib(dib, {DibColorUsage(usage & 1)});
    if (image.isNull())
        return;
    // Bottom-up DIBs store rows in reverse, so the source rectangle is mirrored. With an image
    // height of 100, a source spanning rows 10..30 moves to start at 70.
    if (IsBottomUpDib(dib))
        source.moveTop(image.height() - source.bottom());
    m_dc.DrawBitmap(dest, image, source, rop);
}

void WmfPlayback::bitmap(uint16_t function, RecordReader& in)
{
    // The parameter slice omits the 3-word record header, so this adds it back to get the record's
    // full size in words, the figure the bitmap test below compares.
    const size_t words = in.Size() / 2 + 3;
    switch (function) {
    case kStretchDib: {
        const uint32_t rop = in.U32();
        const uint16_t usage = in.U16();
        const double srcH = in.I16(), srcW = in.I16(), srcY = in.I16(), srcX = in.I16();
        const double dstH = in.I16(), dstW = in.I16();
        const QPointF at = point(in);
        drawDib(in.Take(in.Remaining()), usage, QRectF(at, QSizeF(dstW, dstH)), QRectF(srcX, srcY, srcW, srcH), rop);
        break;
    }
    case kSetDibToDev: {
        const uint16_t usage = in.U16();
        in.Skip(4);  // scan lines
        const double srcY = in.I16(), srcX = in.I16(), h = in.I16(), w = in.I16();
        const QPointF at = point(in);
        drawDib(in.Take(in.Remaining()), usage, QRectF(at, QSizeF(w, h)), QRectF(srcX, srcY, w, h), gdi::kSrcCopy);
        break;
    }
    case kDibStretchBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kBitBlt: {
        // A plain blit has no source size. The form without a bitmap has a
        // fixed size (and a reserved word); an embedded DIB makes the record
        // longer.
        const bool stretch = function == kDibStretchBlt || function == kStretchBlt;
        // For example, a BitBlt record of 12 words has no bitmap, while anything longer carries
        // one.
        const bool withBitmap = words > (stretch ? 14u : 12u);
        const uint32_t rop = in.U32();
        double srcH = 0, srcW = 0;
        if (stretch) {
            srcH = in.I16();
            srcW = in.I16();
        }
        const double srcY = in.I16(), srcX = in.I16();
        if (!withBitmap)
            in.I16();
        const double dstH = in.I16(), dstW = in.I16();
        if (!stretch) {
            srcH = dstH;
            srcW = dstW;
        }
        const QRectF dest(point(in), QSizeF(dstW, dstH));
        // Without a bitmap, the record becomes a pattern blit over dest. Only the DIB variants
        // decode and draw their embedded bitmap, with color usage 0.
        if (!withBitmap)
            m_dc.PatBlt(dest, rop);
        else if (function == kDibStretchBlt || function == kDibBitBlt)
            drawDib(in.Take(in.Remaining()), 0, dest, QRectF(srcX, srcY, srcW, srcH), rop);
        break;
    }
    default: break;
    }
}

void play(Bytes file, const WmfInfo& info, QPainter& painter, const QRectF& target, QRectF* measure = nullptr,
          bool textInk = true)
{
    // The object table gets the header's object count or kMinimumObjectSlots, whichever is larger.
    DeviceContext dc(painter, QTransform(), QSizeF(96 / 25.4, 96 / 25.4),
                     std::max<size_t>(info.objectCount, kMinimumObjectSlots));
    dc.MeasureInto(measure, textInk);
    DcState& s = dc.State();
    // The window is the frame and the viewport is the target, so the frame's corners land on the
    // target's corners, each axis scaled on its own.
    s.mapMode = gdi::kMmAnisotropic;
    s.windowOrg = info.frame.topLeft();
    s.windowExt = info.frame.size();
    s.viewportOrg = target.topLeft();
    s.viewportExt = target.size();
    WmfPlayback playback(dc);
    // The visitor always continues, so playback ends only at the end record, a bad size or the end
    // of the data.
    forEachRecord(file, info, [&](uint16_t function, RecordReader params) {
        playback.Play(function, params);
        return true;
    });
}

} // namespace

std::optional<WmfInfo> ReadWmfInfo(Bytes file)
{
    RecordReader in(file);
    WmfInfo info;
    // With the key, the handle, the bounding box and the units per inch are read. The standard
    // header then starts kPlaceableSize bytes in, skipping the remaining placeable fields.
    if (in.U32() == kPlaceableKey) {
        in.U16();  // handle
        const double left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
        info.unitsPerInch = in.U16();
        info.frame = QRectF(QPointF(left, top), QPointF(right, bottom));
        info.firstRecord = kPlaceableSize;
    }
    in.Seek(info.firstRecord);
    const uint16_t type = in.U16();
    const uint16_t headerWords = in.U16();
    in.U16();  // version
    in.U32();  // size
    info.objectCount = in.U16();
    // Only file types 1 and 2 with a 9-word header are accepted.
    if (!in.Ok() || (type != 1 && type != 2) || headerWords != kHeaderSize / 2)
        return std::nullopt;
    info.firstRecord += kHeaderSize;
    if (info.unitsPerInch == 0) {
        // Without the placeable header the records' first window is the frame.
        std::optional<QPointF> origin, extent;
        forEachRecord(file, info, [&](uint16_t function, RecordReader params) {
            if (function == kSetWindowOrg && !origin) {
                // y is read in its own statement because the order in which a call's arguments are
                // evaluated is unspecified; putting both reads in one constructor call could swap
                // x and y.
                const double y = params.I16();
                origin = QPointF(params.I16(), y);
            } else if (function == kSetWindowExt && !extent) {
                const double y = params.I16();
                extent = QPointF(params.I16(), y);
            }
            // The scan stops as soon as both the origin and the extent have been found.
            return !(origin && extent);
        });
        // A zero extent leaves the frame empty, and a missing origin counts as (0, 0).
        if (extent && extent->x() != 0 && extent->y() != 0)
            info.frame = QRectF(origin.value_or(QPointF()), QSizeF(extent->x(), extent->y()));
    }
    return info;
}

void PlayWmf(Bytes file, const WmfInfo& info, QPainter& painter, const QRectF& target)
{
    // A frame with no width or height draws nothing.
    if (info.frame.width() == 0 || info.frame.height() == 0)
        return;
    play(file, info, painter, target);
}

QRectF MeasureWmf(Bytes file, const WmfInfo& info, bool textInk)
{
    if (info.frame.width() == 0 || info.frame.height() == 0)
        return {};
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QRectF bounds;
    // The unit square is the target, so bounds come out relative to the frame. For example, ink at
    // x 250..500 in a 1000-wide frame gives 0.25..0.5.
    play(file, info, painter, QRectF(0, 0, 1, 1), &bounds, textInk);
    return bounds;
}

} // namespace zel::detail

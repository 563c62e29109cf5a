// The drawing objects a metafile creates, selects and deletes (pens,
// brushes, fonts, regions, palettes) and the table that holds them by index,
// in the form both players share. Values and flags keep their GDI numbers.
#pragma once

#include "graphics/RecordReader.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zel::detail {

namespace gdi {
// Pen styles (low four bits) and the geometric pen's cap, join and type bits.
constexpr uint32_t kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4,
                   kPsNull = 5, kPsInsideFrame = 6, kPsUserStyle = 7, kPsAlternate = 8;
constexpr uint32_t kPsStyleMask = 0x0000000F, kPsEndCapMask = 0x00000F00, kPsJoinMask = 0x0000F000;
constexpr uint32_t kPsEndCapSquare = 0x100, kPsEndCapFlat = 0x200;
constexpr uint32_t kPsJoinBevel = 0x1000, kPsJoinMiter = 0x2000;
constexpr uint32_t kPsGeometric = 0x00010000;

// Brush styles and hatch styles.
constexpr uint32_t kBsSolid = 0, kBsNull = 1, kBsHatched = 2, kBsPattern = 3, kBsDibPattern = 5,
                   kBsDibPatternPt = 6;
constexpr uint32_t kHsHorizontal = 0, kHsVertical = 1, kHsFDiagonal = 2, kHsBDiagonal = 3, kHsCross = 4,
                   kHsDiagCross = 5;

// Background modes and polygon fill modes.
constexpr int kTransparent = 1, kOpaque = 2;
constexpr int kAlternate = 1, kWinding = 2;

// Text alignment flags.
constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaHorizontalMask = 6;
constexpr uint32_t kTaBottom = 8, kTaBaseline = 24, kTaVerticalMask = 24;

// ExtTextOut options.
constexpr uint32_t kEtoOpaque = 0x2, kEtoClipped = 0x4, kEtoGlyphIndex = 0x10, kEtoPdy = 0x2000;

// Binary raster operations (SetROP2).
constexpr int kR2Black = 1, kR2NotCopyPen = 4, kR2Not = 6, kR2XorPen = 7, kR2MaskPen = 9, kR2Nop = 11,
              kR2CopyPen = 13, kR2MergePen = 15, kR2White = 16;

// Ternary raster operations that matter for drawing.
constexpr uint32_t kSrcCopy = 0x00CC0020, kSrcPaint = 0x00EE0086, kSrcAnd = 0x008800C6,
                   kSrcInvert = 0x00660046, kSrcErase = 0x00440328, kNotSrcCopy = 0x00330008,
                   kNotSrcErase = 0x001100A6, kMergeCopy = 0x00C000CA, kMergePaint = 0x00BB0226,
                   kPatCopy = 0x00F00021, kPatPaint = 0x00FB0A09, kPatInvert = 0x005A0049,
                   kDstInvert = 0x00550009, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;

// Region combination modes.
constexpr int kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5;

// Character sets of a font.
constexpr uint8_t kAnsiCharset = 0, kDefaultCharset = 1, kSymbolCharset = 2;
} // namespace gdi

struct Pen {
    uint32_t style = gdi::kPsSolid;
    double width = 0;  // logical units; 0 is one device pixel
    QColor color = Qt::black;
    std::vector<double> userDashes;  // kPsUserStyle, logical units
};

struct Brush {
    uint32_t style = gdi::kBsSolid;
    QColor color = Qt::white;
    uint32_t hatch = 0;
    QImage pattern;  // kBsPattern and the DIB pattern styles
};

struct Font {
    int32_t height = 0;  // logical units; negative: character height, positive: cell height
    int32_t width = 0;
    int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = gdi::kDefaultCharset;
    uint8_t pitchAndFamily = 0;
    std::string face;  // UTF-8
};

// A region. WMF regions are in logical units, EMF regions in the device
// units of the reference device.
struct Region {
    QPainterPath path;
};

struct Palette {
    std::vector<QColor> colors;
};

using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Region, Palette>;

// Reads the fields both formats' font records share, up to the face name;
// the WMF stores the integers in 16 bits, the EMF in 32.
Font ReadFontFields(RecordReader& in, bool wideIntegers);

// The stock objects (index | 0x80000000 in EMF) a metafile may select.
const GdiObject* StockObject(uint32_t index);

// Objects by index. A WMF puts each new object in the lowest free slot; an
// EMF names the slot itself. Indices outside the table are ignored.
class ObjectTable {
public:
    explicit ObjectTable(size_t capacity);

    // The slot used, or -1 when the table is full.
    int AddAtFreeSlot(GdiObject object);
    void Put(uint32_t index, GdiObject object);
    const GdiObject* Get(uint32_t index) const;
    void Remove(uint32_t index);

private:
    std::vector<GdiObject> m_objects;
};

} // namespace zel::detail

// Record-by-record checks of the EMF player on metafiles written here. The
// frame is 100 x 100 device pixels and is drawn into a 100 x 100 image.
#include "MetafileBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zeltest;

namespace {

// EMF record type numbers used below; EmfBuilder::Record writes the number as the first field of
// each record, followed by the padded size and the parameters.
constexpr uint32_t kPolygon = 3, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
                   kSetViewportOrgEx = 12, kSetMapMode = 17, kSetPolyFillMode = 19, kSaveDc = 33, kRestoreDc = 34,
                   kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37,
                   kCreateBrushIndirect = 39, kRectangle = 43, kLineTo = 54, kBeginPath = 59, kEndPath = 60,
                   kCloseFigure = 61, kFillPath = 62, kSelectClipPath = 67, kComment = 70,
                   kExtSelectClipRgn = 75, kStretchDiBits = 81, kExtCreateFontIndirectW = 82,
                   kExtTextOutW = 84, kPolygon16 = 86, kPolyPolygon16 = 91, kMoveToEx = 27;
// An object index with the top bit set names a stock object rather than a slot in the handle
// table, so blackShapes can select a brush and a pen without creating them first.
constexpr int32_t kStock = int32_t(0x80000000);
constexpr int32_t kBlackBrush = kStock | 4, kNullPen = kStock | 8;

const QRect kBounds(0, 0, 100, 100);
const QSize kSize(100, 100);


// Selects the stock black brush and the null pen, so shapes show as solid black areas with no
// outline and the pixel checks see only the fill.
EmfBuilder blackShapes()
{
    EmfBuilder emf(kBounds);
    emf.Record(kSelectObject, {kBlackBrush}).Record(kSelectObject, {kNullPen});
    return emf;
}

// Writes the six floats of a transform in the order m11, m12, m21, m22, dx, dy, each as its
// little-endian bit pattern.
std::string xform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    return ParamWriter().F32(m11).F32(m12).F32(m21).F32(m22).F32(dx).F32(dy).Bytes();
}

// Region data of one rectangle (device units).
std::string region(QRect r)
{
    // The first field, 32, is the byte length of the header itself: four words plus the four
    // bounds values. It is followed by the second header field (1), the rectangle count (1) and
    // 16, the bytes of the one rectangle. Right and bottom are written as exclusive edges, so
    // QRect(0, 0, 50, 100), whose right() is 49, is written as 0, 0, 50, 100.
    return ParamWriter().U32(32).U32(1).U32(1).U32(16)
        .I32(r.left()).I32(r.top()).I32(r.right() + 1).I32(r.bottom() + 1)
        .I32(r.left()).I32(r.top()).I32(r.right() + 1).I32(r.bottom() + 1).Bytes();
}

} // namespace

// The logical rectangle 0..50 x 0..50 lands in a different quarter of the
// picture under each mapping.
TEST(EmfPlayer, MappingModesPlaceTheDrawing)
{
    // setUp adds mapping records before the rectangle is drawn; filled is a pixel that must then
    // be black.
    struct Case {
        const char* name;
        std::function<void(EmfBuilder&)> setUp;
        QPoint filled;
    };
    const Case cases[] = {
        {"text mode: device pixels", [](EmfBuilder&) {}, {25, 25}},
        {"anisotropic with y up", [](EmfBuilder& e) {
             // Window extent (100, -100) against viewport extent (100, 100) flips y, and the
             // viewport origin (0, 100) puts logical y 0 at the bottom edge. Logical 0..50
             // therefore lands on device y 100..50, which contains (25, 75).
             e.Record(kSetMapMode, {8}).Record(kSetWindowExtEx, {100, -100}).Record(kSetViewportExtEx, {100, 100})
                 .Record(kSetViewportOrgEx, {0, 100});
         }, {25, 75}},
        {"window origin moves the drawing", [](EmfBuilder& e) {
             // Logical x 0 now maps to device x 50, so the rectangle covers x 50..100 and (75, 25)
             // is inside it.
             e.Record(kSetWindowOrgEx, {-50, 0});
         }, {75, 25}},
        // 4 pixels per millimetre: 0.1 mm units are 0.4 pixels, y grows upwards
        {"low metric", [](EmfBuilder& e) {
             // A size of 50 units becomes 20 pixels, and y counts up from device row 100, so the
             // fill covers x 0..20 and y 80..100, which contains (10, 90).
             e.Record(kSetMapMode, {2}).Record(kSetViewportOrgEx, {0, 100});
         }, {10, 90}},
        {"isotropic keeps the smaller scale", [](EmfBuilder& e) {
             // The viewport scales are 2 horizontally and 1 vertically; keeping the smaller scale,
             // 1, leaves the rectangle at 0..50 on both axes.
             e.Record(kSetMapMode, {7}).Record(kSetWindowExtEx, {100, 100}).Record(kSetViewportExtEx, {200, 100});
         }, {25, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh builder, so one case's mapping records never reach the
        // next case.
        EmfBuilder emf = blackShapes();
        c.setUp(emf);
        emf.Record(kRectangle, {0, 0, 50, 50});
        const QImage image = RenderMetafile(emf.Bytes(), kSize);
        EXPECT_TRUE(IsColor(image, c.filled.x(), c.filled.y(), Qt::black));
        // The bound only catches a mapping that draws too large. The low-metric case fills about
        // 20 x 20 = 400 pixels and also passes.
        EXPECT_LE(CountColor(image, Qt::black), 2700);  // one quarter, give or take its edges
    }
}

TEST(EmfPlayer, WorldTransformsCombineInOrder)
{
    EmfBuilder emf = blackShapes();
    emf.Record(kSetWorldTransform, xform(0.5f, 0, 0, 0.5f, 0, 0));
    // The trailing 2 selects left multiplication, so the translation is applied before the
    // existing half scale. A point (0, 0) moves to (100, 0) and then to (50, 0), so the rectangle
    // 0..100 ends up at x 50..100 and y 0..50.
    emf.Record(kModifyWorldTransform, xform(1, 0, 0, 1, 100, 0) + ParamWriter().U32(2).Bytes());  // left multiply
    emf.Record(kRectangle, {0, 0, 100, 100});
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    // translate first (by 100), then halve: the right half, upper quarter
    EXPECT_TRUE(IsColor(image, 75, 25, Qt::black));
    // The left and lower quarters must stay white, which tells this order apart from the reverse
    // order and from no transform at all.
    EXPECT_TRUE(IsColor(image, 25, 25, Qt::white));
    EXPECT_TRUE(IsColor(image, 75, 75, Qt::white));
}

TEST(EmfPlayer, RestoreDcBringsBackTheTransform)
{
    EmfBuilder emf = blackShapes();
    // The restore index -1 refers to the most recent save, so the 50-pixel shift is dropped before
    // the rectangle is drawn.
    emf.Record(kSaveDc, {}).Record(kSetWorldTransform, xform(1, 0, 0, 1, 50, 0)).Record(kRestoreDc, {-1});
    emf.Record(kRectangle, {0, 0, 50, 50});
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 25, 25, Qt::black));
    EXPECT_TRUE(IsColor(image, 75, 25, Qt::white));
}

TEST(EmfPlayer, PathBracketCollectsFiguresAndFillsThem)
{
    EmfBuilder emf = blackShapes();
    // These figures go into the path instead of being drawn. They form the triangle (10, 90), (90,
    // 90), (50, 10).
    emf.Record(kBeginPath, {}).Record(kMoveToEx, {10, 90}).Record(kLineTo, {90, 90}).Record(kLineTo, {50, 10});
    emf.Record(kCloseFigure, {}).Record(kEndPath, {});
    // Bytes() is const and rebuilds the file on each call, so this image holds everything up to
    // EndPath. The FillPath record appended next is only in the second rendering.
    const QImage before = RenderMetafile(emf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(before, 50, 70, Qt::white));  // nothing painted until the path is used
    emf.Record(kFillPath, {0, 0, 100, 100});
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 50, 70, Qt::black));
    // At y 20 the triangle's edges are at x 45 and x 55, so (15, 20) lies outside the triangle.
    EXPECT_TRUE(IsColor(image, 15, 20, Qt::white));
}

TEST(EmfPlayer, ClipPathAndClipRegionLimitDrawing)
{
    EmfBuilder viaPath = blackShapes();
    viaPath.Record(kBeginPath, {}).Record(kRectangle, {0, 0, 50, 100}).Record(kEndPath, {});
    // Both variants pass the same mode, 5, and must yield the same left-half clip.
    viaPath.Record(kSelectClipPath, {5}).Record(kRectangle, {0, 0, 100, 100});
    EmfBuilder viaRegion = blackShapes();
    // 48 is the byte count of the region data: the 32-byte header plus one 16-byte rectangle.
    viaRegion.Record(kExtSelectClipRgn, ParamWriter().U32(48).U32(5).Raw(region(QRect(0, 0, 50, 100))).Bytes());
    viaRegion.Record(kRectangle, {0, 0, 100, 100});
    for (const auto* emf : {&viaPath, &viaRegion}) {
        const QImage image = RenderMetafile(emf->Bytes(), kSize);
        EXPECT_TRUE(IsColor(image, 25, 50, Qt::black));
        EXPECT_TRUE(IsColor(image, 75, 50, Qt::white));
    }
}

TEST(EmfPlayer, SixteenBitPolygonsAndWindingFill)
{
    EmfBuilder emf = blackShapes();
    emf.Record(kSetPolyFillMode, {2});  // winding: the nested square is filled too
    ParamWriter poly;
    // The fields are the bounds, 2 polygons, 8 points in total, and 4 points in each polygon,
    // followed by the x, y pairs as 16-bit values. The squares 10..90 and 30..70 run in the same
    // direction, so under winding the centre is filled.
    poly.I32(0).I32(0).I32(100).I32(100).U32(2).U32(8).U32(4).U32(4);
    for (int16_t v : {10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70})
        poly.I16(v);
    emf.Record(kPolyPolygon16, poly.Bytes());
    // The bounds fields are all zero, yet the test expects the triangle (0, 0), (8, 0), (0, 8) to
    // be drawn; (2, 2) lies inside it.
    emf.Record(kPolygon16, ParamWriter().I32(0).I32(0).I32(0).I32(0).U32(3).I16(0).I16(0).I16(8).I16(0).I16(0).I16(8).Bytes());
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 50, 50, Qt::black));
    EXPECT_TRUE(IsColor(image, 20, 20, Qt::black));
    EXPECT_TRUE(IsColor(image, 2, 2, Qt::black));
    // (95, 95) lies outside the outer square and outside the triangle.
    EXPECT_TRUE(IsColor(image, 95, 95, Qt::white));
}

TEST(EmfPlayer, EmfPlusCommentsAreSkippedAndTheFollowingRecordsDraw)
{
    EmfBuilder emf = blackShapes();
    // An EMF+ comment whose payload looks like drawing records.
    emf.Record(kComment, ParamWriter().U32(16).U32(0x2B464D45).U32(kRectangle).U32(0).Bytes());
    // A solid blue brush is created in slot 1 and selected in place of the stock black brush. If
    // the comment had stopped playback or been drawn, (50, 50) would not be blue.
    emf.Record(kCreateBrushIndirect, {1, 0, int32_t(Rgb(0, 0, 255)), 0}).Record(kSelectObject, {1});
    emf.Record(kRectangle, {0, 0, 100, 100});
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 50, 50, Qt::blue));
}

TEST(EmfPlayer, StretchDiBitsPlacesAndStretchesTheBitmap)
{
    QImage dib(2, 1, QImage::Format_RGB32);
    dib.setPixel(0, 0, qRgb(255, 0, 0));
    dib.setPixel(1, 0, qRgb(0, 0, 255));
    const std::string packed = PackedDib24(dib);
    // The 8 bytes are the type and size fields that EmfBuilder::Record adds. The 72 bytes are the
    // eighteen 4-byte fields written before the DIB. The header therefore starts at byte 80 of the
    // record and the bits start at byte 120.
    const uint32_t headerEnd = 8 + 72;  // record header and fixed fields
    ParamWriter p;
    // The bits size is 8: one row of two 3-byte pixels, padded to a multiple of four.
    p.I32(0).I32(0).I32(100).I32(100)        // bounds
        .I32(0).I32(50)                      // destination
        .I32(0).I32(0).I32(2).I32(1)         // source rectangle
        .U32(headerEnd).U32(40).U32(headerEnd + 40).U32(uint32_t(packed.size() - 40))
        .U32(0).U32(0x00CC0020)              // colour usage, copy
        .I32(100).I32(50)                    // destination size
        .Raw(packed);
    EmfBuilder emf(kBounds);
    emf.Record(kStretchDiBits, p.Bytes());
    const QImage image = RenderMetafile(emf.Bytes(), kSize);
    // The destination is x 0, y 50, 100 wide and 50 high, so each source pixel is stretched to 50
    // pixels in the lower half of the image.
    EXPECT_TRUE(IsColor(image, 20, 75, Qt::red));
    EXPECT_TRUE(IsColor(image, 80, 75, Qt::blue));
    EXPECT_TRUE(IsColor(image, 50, 25, Qt::white));
}

// Unicode text is drawn where it belongs; text given as glyph indices of
// the writer's font is left out rather than shown as wrong letters.
TEST(EmfPlayer, ExtTextOutWDrawsUnicodeTextButNotGlyphIndices)
{
    ParamWriter font;
    // ihFont 1 is followed by the font fields: height -30, width, escapement and orientation 0,
    // weight 700, four single-byte fields (the last is 1), and four more zero bytes packed in one
    // U32. The 32-unit face name comes next.
    font.U32(1).I32(-30).I32(0).I32(0).I32(0).I32(700).U8(0).U8(0).U8(0).U8(1).U32(0);
    const std::u16string face = u"Arial";
    for (size_t i = 0; i < 32; ++i)
        font.U16(i < face.size() ? face[i] : 0);
    const std::u16string text = u"\u00C9\u03A9";  // É Ω
    // Option 0x10 is the glyph-index case named in the test title.
    for (const uint32_t options : {0u, 0x10u}) {
        SCOPED_TRACE(options);
        ParamWriter out;
        // The record holds the bounds, graphics mode 1 and scales 1, 1. The text part follows:
        // reference point (10, 10), the character count, the string offset 76 (8 header + 16
        // bounds + 4 + 8 + 8 + 4 + 4 + 4 options + 16 rectangle + 4 advances offset), the options,
        // a zero rectangle and an advances offset of 0.
        out.I32(0).I32(0).I32(100).I32(100).U32(1).F32(1).F32(1)
            .I32(10).I32(10).U32(uint32_t(text.size())).U32(76).U32(options).I32(0).I32(0).I32(0).I32(0).U32(0);
        for (char16_t c : text)
            out.U16(c);
        EmfBuilder emf(kBounds);
        emf.Record(kExtCreateFontIndirectW, font.Bytes()).Record(kSelectObject, {1});
        emf.Record(kExtTextOutW, out.Bytes());
        const QImage image = RenderMetafile(emf.Bytes(), kSize);
        // Dark pixels are counted inside the box x 10..59, y 10..44, which extends from the
        // reference point, and outside it. Ink outside the box fails both cases.
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (qGray(image.pixel(x, y)) < 100)
                    ++(x >= 10 && y >= 10 && x < 60 && y < 45 ? inside : outside);
            }
        }
        EXPECT_EQ(outside, 0);
        // Unicode text must leave some ink; glyph indices must leave none.
        if (options == 0)
            EXPECT_GT(inside, 50);
        else
            EXPECT_EQ(inside, 0);
    }
}

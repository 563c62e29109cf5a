// Record-by-record checks of the WMF player on metafiles written here:
// each draws into a 100 x 100 image whose pixels are then inspected.
#include "MetafileBuilder.h"

#include "graphics/Metafile.h"

#include <QColor>
#include <gtest/gtest.h>

#include <functional>

using namespace zeltest;

namespace {

// Record functions used below.
constexpr uint16_t kSetBkColor = 0x0201, kSetBkMode = 0x0102, kSetRop2 = 0x0104, kSetTextAlign = 0x012E,
                   kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSaveDc = 0x001E, kRestoreDc = 0x0127,
                   kSelectObject = 0x012D, kDeleteObject = 0x01F0, kCreatePen = 0x02FA, kCreateBrush = 0x02FC,
                   kCreateFont = 0x02FB, kRectangle = 0x041B, kEllipse = 0x0418, kRoundRect = 0x061C,
                   kPolygon = 0x0324, kPolyPolygon = 0x0538, kPie = 0x081A, kChord = 0x0830,
                   kIntersectClipRect = 0x0416, kExcludeClipRect = 0x0415, kTextOut = 0x0521,
                   kExtTextOut = 0x0A32, kStretchDib = 0x0F43, kLineTo = 0x0213, kMoveTo = 0x0214;

const QRect kFrame(0, 0, 100, 100);
const QSize kSize(100, 100);

std::string brush(uint32_t color, uint16_t style = 0, uint16_t hatch = 0)
{
    return ParamWriter().U16(style).U32(color).U16(hatch).Bytes();
}

std::string pen(uint16_t style, int16_t width, uint32_t color)
{
    return ParamWriter().U16(style).I16(width).I16(0).U32(color).Bytes();
}

std::string font(int16_t height, const std::string& face = "Arial", int16_t escapement = 0)
{
    ParamWriter p;
    p.I16(height).I16(0).I16(escapement).I16(0).I16(400).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    std::string name = face;
    name.resize(32, '\0');
    return p.Raw(name).Bytes();
}

// A frame whose only pen draws nothing and whose only brush is red: shapes
// show as plain red areas.
WmfBuilder redShapes()
{
    WmfBuilder wmf(kFrame);
    wmf.Record(kCreatePen, pen(5, 0, 0)).Record(kSelectObject, {0});
    wmf.Record(kCreateBrush, brush(Rgb(255, 0, 0))).Record(kSelectObject, {1});
    return wmf;
}



} // namespace

// Each closed shape fills where it should and nowhere else. Coordinates are
// stored in reverse order (bottom, right, top, left), as WMF records do.
TEST(WmfPlayer, ClosedShapesFillTheirInsideOnly)
{
    struct Case {
        const char* name;
        std::function<void(WmfBuilder&)> draw;
        QPoint inside, outside;
    };
    const Case cases[] = {
        {"rectangle", [](WmfBuilder& w) { w.Record(kRectangle, {80, 90, 20, 10}); }, {50, 50}, {5, 50}},
        {"ellipse", [](WmfBuilder& w) { w.Record(kEllipse, {90, 90, 10, 10}); }, {50, 50}, {15, 15}},
        {"round rectangle", [](WmfBuilder& w) { w.Record(kRoundRect, {40, 40, 90, 90, 10, 10}); }, {50, 12}, {11, 11}},
        {"polygon", [](WmfBuilder& w) { w.Record(kPolygon, {3, 10, 90, 90, 90, 50, 10}); }, {50, 70}, {15, 20}},
        // pie from the right (90, 50) to the top (50, 10): the upper right quarter
        {"pie", [](WmfBuilder& w) { w.Record(kPie, {10, 50, 50, 90, 90, 90, 10, 10}); }, {65, 35}, {35, 65}},
        // chord over the same arc: the segment beyond the line between its ends
        {"chord", [](WmfBuilder& w) { w.Record(kChord, {10, 50, 50, 90, 90, 90, 10, 10}); }, {72, 28}, {55, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBuilder wmf = redShapes();
        c.draw(wmf);
        const QImage image = RenderMetafile(wmf.Bytes(), kSize);
        EXPECT_TRUE(IsColor(image, c.inside.x(), c.inside.y(), Qt::red));
        EXPECT_TRUE(IsColor(image, c.outside.x(), c.outside.y(), Qt::white));
    }
}

TEST(WmfPlayer, PolyPolygonFillsEachPolygonAndAlternateModeLeavesOverlapsOpen)
{
    WmfBuilder wmf = redShapes();
    // Two nested squares: with the default alternate fill mode the inner
    // square is a hole.
    wmf.Record(kPolyPolygon, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 20, 20, Qt::red));
    EXPECT_TRUE(IsColor(image, 50, 50, Qt::white));
}

TEST(WmfPlayer, WindowOriginAndExtentMapTheDrawingOntoTheTarget)
{
    WmfBuilder wmf = redShapes();
    wmf.Record(kSetWindowOrg, {100, 100}).Record(kSetWindowExt, {200, 200});
    wmf.Record(kRectangle, {200, 200, 100, 100});  // the upper left quarter of the window
    const QImage image = RenderMetafile(wmf.Bytes(), {200, 100});
    EXPECT_TRUE(IsColor(image, 50, 25, Qt::red));
    EXPECT_TRUE(IsColor(image, 150, 25, Qt::white));
    EXPECT_TRUE(IsColor(image, 50, 75, Qt::white));
}

TEST(WmfPlayer, NewObjectsTakeTheLowestFreeSlot)
{
    WmfBuilder wmf(kFrame);
    wmf.Record(kCreatePen, pen(5, 0, 0)).Record(kSelectObject, {0});   // slot 0
    wmf.Record(kCreateBrush, brush(Rgb(255, 0, 0)));                    // slot 1
    wmf.Record(kCreateBrush, brush(Rgb(0, 255, 0)));                    // slot 2
    wmf.Record(kDeleteObject, {1});
    wmf.Record(kCreateBrush, brush(Rgb(0, 0, 255)));                    // slot 1 again
    wmf.Record(kSelectObject, {1}).Record(kRectangle, {100, 50, 0, 0});
    wmf.Record(kSelectObject, {2}).Record(kRectangle, {100, 100, 0, 50});
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 25, 50, Qt::blue));
    EXPECT_TRUE(IsColor(image, 75, 50, Qt::green));
}

TEST(WmfPlayer, RestoreDcBringsBackObjectsAndClipping)
{
    WmfBuilder wmf = redShapes();
    wmf.Record(kCreateBrush, brush(Rgb(0, 0, 255)));  // slot 2
    wmf.Record(kSaveDc, {});
    wmf.Record(kSelectObject, {2}).Record(kIntersectClipRect, {100, 50, 0, 0});
    wmf.Record(kRectangle, {100, 100, 0, 0});  // blue, left half only
    wmf.Record(kRestoreDc, {-1});
    wmf.Record(kRectangle, {100, 100, 50, 0});  // red again, unclipped: lower half
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 25, 25, Qt::blue));
    EXPECT_TRUE(IsColor(image, 75, 25, Qt::white));
    EXPECT_TRUE(IsColor(image, 75, 75, Qt::red));
}

TEST(WmfPlayer, ExcludeClipRectLeavesAHole)
{
    WmfBuilder wmf = redShapes();
    wmf.Record(kExcludeClipRect, {60, 60, 40, 40}).Record(kRectangle, {100, 100, 0, 0});
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 20, 20, Qt::red));
    EXPECT_TRUE(IsColor(image, 50, 50, Qt::white));
}

TEST(WmfPlayer, HatchGapsShowTheBackgroundOnlyInOpaqueMode)
{
    for (const int mode : {1, 2}) {  // transparent, opaque
        SCOPED_TRACE(mode);
        WmfBuilder wmf(kFrame);
        wmf.Record(kCreatePen, pen(5, 0, 0)).Record(kSelectObject, {0});
        wmf.Record(kCreateBrush, brush(Rgb(0, 0, 255), 2, 4)).Record(kSelectObject, {1});  // blue cross hatch
        wmf.Record(kSetBkColor, ParamWriter().U32(Rgb(0, 255, 0)).Bytes()).Record(kSetBkMode, {int16_t(mode)});
        wmf.Record(kRectangle, {100, 100, 0, 0});
        const QImage image = RenderMetafile(wmf.Bytes(), kSize);
        EXPECT_GT(CountColor(image, Qt::blue), 500);
        if (mode == 2)
            EXPECT_GT(CountColor(image, Qt::green), 3000);
        else
            EXPECT_EQ(CountColor(image, Qt::green), 0);
    }
}

TEST(WmfPlayer, PenDrawsLinesInItsColourAndWidth)
{
    WmfBuilder wmf(kFrame);
    wmf.Record(kCreatePen, pen(0, 10, Rgb(0, 0, 255))).Record(kSelectObject, {0});
    wmf.Record(kMoveTo, {50, 10}).Record(kLineTo, {50, 90});
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 50, 47, Qt::blue));
    EXPECT_TRUE(IsColor(image, 50, 53, Qt::blue));
    EXPECT_TRUE(IsColor(image, 50, 60, Qt::white));
}

TEST(WmfPlayer, NotRasterOperationInvertsTheDestination)
{
    WmfBuilder wmf = redShapes();
    wmf.Record(kSetRop2, {6});  // R2_NOT
    wmf.Record(kRectangle, {100, 50, 0, 0});
    wmf.Record(kRectangle, {100, 100, 0, 25});  // overlaps the first: inverted back
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 10, 50, Qt::black));
    EXPECT_TRUE(IsColor(image, 35, 50, Qt::white));
    EXPECT_TRUE(IsColor(image, 75, 50, Qt::black));
}

TEST(WmfPlayer, TextIsDrawnAtItsAlignedReferencePoint)
{
    struct Case { int16_t align; QRect expectedInk; };
    // Reference point (50, 50); the text is about 40 units wide and 20 high.
    const Case cases[] = {
        {0, QRect(50, 50, 50, 30)},    // left, top: ink right of and below the point
        {2 | 24, QRect(0, 20, 50, 30)},  // right, baseline: ink left of and above the point
        {6 | 8, QRect(20, 20, 60, 30)},  // centre, bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        WmfBuilder wmf(kFrame);
        wmf.Record(kCreateFont, font(-20)).Record(kSelectObject, {0});
        wmf.Record(kSetBkMode, {1}).Record(kSetTextAlign, {c.align});
        wmf.Record(kTextOut, ParamWriter().I16(4).Raw("HHHH").I16(50).I16(50).Bytes());
        const QImage image = RenderMetafile(wmf.Bytes(), kSize);
        const int ink = CountColor(image, Qt::black);
        EXPECT_GT(ink, 40);
        EXPECT_EQ(CountColor(image, Qt::black, c.expectedInk), ink);
    }
}

TEST(WmfPlayer, ExtTextOutOpaqueRectangleUsesTheBackgroundColour)
{
    WmfBuilder wmf(kFrame);
    wmf.Record(kSetBkColor, ParamWriter().U32(Rgb(0, 255, 0)).Bytes());
    // y, x, length, options (opaque), rectangle left, top, right, bottom, text, advances
    wmf.Record(kExtTextOut, ParamWriter().I16(10).I16(10).I16(2).U16(2).I16(0).I16(0).I16(100).I16(40)
                                .Raw("Hi").I16(10).I16(10).Bytes());
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 95, 35, Qt::green));
    EXPECT_TRUE(IsColor(image, 95, 45, Qt::white));
}

TEST(WmfPlayer, StretchDibShowsTheBitmapTopRowFirst)
{
    QImage dib(2, 2, QImage::Format_RGB32);
    dib.setPixel(0, 0, qRgb(255, 0, 0));
    dib.setPixel(1, 0, qRgb(0, 255, 0));
    dib.setPixel(0, 1, qRgb(0, 0, 255));
    dib.setPixel(1, 1, qRgb(255, 255, 0));
    WmfBuilder wmf(kFrame);
    // raster operation, colour usage, source height, width, y, x, destination height, width, y, x, DIB
    wmf.Record(kStretchDib, ParamWriter().U32(0x00CC0020).U16(0).I16(2).I16(2).I16(0).I16(0)
                                .I16(100).I16(100).I16(0).I16(0).Raw(PackedDib24(dib)).Bytes());
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 10, 10, Qt::red));
    EXPECT_TRUE(IsColor(image, 90, 10, Qt::green));
    EXPECT_TRUE(IsColor(image, 10, 90, Qt::blue));
    EXPECT_TRUE(IsColor(image, 90, 90, Qt::yellow));
}

TEST(WmfPlayer, FileWithoutPlaceableHeaderTakesItsFrameFromTheWindow)
{
    WmfBuilder wmf(kFrame, 96, false);
    wmf.Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {200, 400});
    wmf.Record(kCreateBrush, brush(Rgb(255, 0, 0))).Record(kSelectObject, {0});
    wmf.Record(kRectangle, {200, 400, 0, 200});  // the right half of the window
    zel::Metafile metafile;
    metafile.LoadBytes(wmf.Bytes(), "test");
    EXPECT_EQ(metafile.Width(), 400);
    EXPECT_EQ(metafile.Height(), 200);
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 25, 50, Qt::white));
    EXPECT_TRUE(IsColor(image, 75, 50, Qt::red));
}

TEST(WmfPlayer, DrawingBeyondItsFrameIsFittedWhole)
{
    // The frame covers 0..100 but the records draw 50..150: Windows shows
    // the whole drawing, not the frame's cut.
    WmfBuilder wmf = redShapes();
    wmf.Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {100, 100});
    wmf.Record(kEllipse, {150, 150, 50, 50});
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 50, 50, Qt::red));
    EXPECT_TRUE(IsColor(image, 50, 3, Qt::red, 60));
    EXPECT_TRUE(IsColor(image, 3, 3, Qt::white));
}

TEST(WmfPlayer, FileWithoutAnyFrameIsFittedToWhatItDraws)
{
    WmfBuilder wmf(kFrame, 96, false);
    wmf.Record(kCreateBrush, brush(Rgb(255, 0, 0))).Record(kSelectObject, {0});
    wmf.Record(kCreatePen, pen(5, 0, 0)).Record(kSelectObject, {1});
    wmf.Record(kRectangle, {200, 300, 100, 100});
    zel::Metafile metafile;
    metafile.LoadBytes(wmf.Bytes(), "test");
    EXPECT_EQ(metafile.Width(), 200);
    EXPECT_EQ(metafile.Height(), 100);
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    EXPECT_TRUE(IsColor(image, 1, 1, Qt::red));
    EXPECT_TRUE(IsColor(image, 98, 98, Qt::red));
}

// Styles dash only pens of at most one logical unit; a wider simple pen
// draws solid, as GDI does.
TEST(WmfPlayer, DashStylesApplyToThinPensOnly)
{
    struct Case { int16_t style, width; bool gaps; };
    const Case cases[] = {{1, 0, true}, {2, 1, true}, {1, 3, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        WmfBuilder wmf(kFrame);
        wmf.Record(kCreatePen, pen(uint16_t(c.style), c.width, 0)).Record(kSelectObject, {0});
        wmf.Record(kMoveTo, {50, 0}).Record(kLineTo, {50, 100});
        const QImage image = RenderMetafile(wmf.Bytes(), kSize);
        int lit = 0;
        for (int x = 5; x < 95; ++x)
            lit += qGray(image.pixel(x, 50)) > 200 ? 1 : 0;
        EXPECT_EQ(lit > 10, c.gaps);
    }
}

// Escapement turns the baseline counter-clockwise: at 90 degrees the text
// runs upwards from its reference point, to the left of a baseline at x.
TEST(WmfPlayer, EscapementTurnsTheTextCounterClockwise)
{
    WmfBuilder wmf(kFrame);
    wmf.Record(kCreateFont, font(-16, "Arial", 900)).Record(kSelectObject, {0});
    wmf.Record(kSetBkMode, {1}).Record(kSetTextAlign, {24});
    wmf.Record(kTextOut, ParamWriter().I16(4).Raw("HHHH").I16(90).I16(50).Bytes());
    const QImage image = RenderMetafile(wmf.Bytes(), kSize);
    const int ink = CountColor(image, Qt::black);
    EXPECT_GT(ink, 30);
    EXPECT_EQ(CountColor(image, Qt::black, QRect(36, 40, 15, 51)), ink);
}

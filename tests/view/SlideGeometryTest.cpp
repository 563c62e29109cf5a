#include "view/SlideGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel {
namespace {

TEST(SlideGeometry, RoundsHalvesToEven)
{
    const struct {
        double value;
        int32_t rounded;
    } cases[] = {{500.5, 500}, {501.5, 502}, {12.5, 12}, {13.5, 14}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
    }
}

TEST(SlideGeometry, ConvertsThousandthsToHostUnits)
{
    // 500.5 rounds to even; 1000 thousandths are the whole host.
    EXPECT_EQ(geometry::VirtualHostToHost(500, 500, {1001, 1003}), (HostPoint{500, 502}));
    EXPECT_EQ(geometry::VirtualHostToHost(1000, 0, {15360, 9000}), (HostPoint{15360, 0}));

    const PictureRect picture{2000, 1000, 300, 400};
    EXPECT_EQ(geometry::PictureToHost(0, 0, picture), (HostPoint{300, 400}));
    EXPECT_EQ(geometry::PictureToHost(500, 1000, picture), (HostPoint{1300, 1400}));
    EXPECT_EQ(geometry::PictureToHost(1000, 250, picture), (HostPoint{2300, 650}));
}

TEST(SlideGeometry, PlacesThePictureRectangle)
{
    const HostSize host{15360, 9000};
    const TwipsPerPixel tpp{15, 15};
    const struct {
        const char* name;
        PictureRect rect;
        PictureRect expected;
    } cases[] = {
        {"whole host without a slide", geometry::WholeHost(host), {15360, 9000, 0, 0}},
        {"metafile stretched, default position", geometry::MetafileRect({10, 10, 80, 80}, host),
         {12288, 7200, 307, 180}},
        // l = 50 with w = 50: the left edge at 25 % of the host.
        {"metafile centred", geometry::MetafileRect({50, 50, 50, 50}, host), {7680, 4500, 3840, 2250}},
        {"metafile at the far edge", geometry::MetafileRect({100, 0, 50, 100}, host), {7680, 9000, 7680, 0}},
        // A bitmap keeps its pixel size; l and t place it in the free space.
        {"bitmap", geometry::BitmapRect({50, 0, 80, 80}, host, 200, 100, tpp), {3000, 1500, 6180, 0}},
        {"bitmap at 120 dpi", geometry::BitmapRect({0, 100, 80, 80}, host, 200, 100, {12, 12}),
         {2400, 1200, 0, 7800}},
        // No picture object: the rectangle of the percentages themselves.
        {"no picture", geometry::PercentRect({10, 20, 50, 25}, host), {7680, 2250, 1536, 1800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect, c.expected);
    }
}

TEST(SlideGeometry, PicksThePictureComponentByName)
{
    const struct {
        const char* file;
        PictureKind kind;
    } cases[] = {
        {"C:\\Pictures\\bracket.emf", PictureKind::Metafile},
        {"bracket.Wmf", PictureKind::Metafile},
        {"flange.BMP", PictureKind::Bitmap},
        {"photo.jpg", PictureKind::None},
        {"", PictureKind::None},
        {".wmf", PictureKind::None},  // the extension must come after the first character
        {".bmp", PictureKind::None},
        {"x.bmp.emf", PictureKind::Metafile},  // a metafile wins wherever it is named
        {"x.emf.bmp", PictureKind::Metafile},
        {"noextension", PictureKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PictureKindOf(c.file), c.kind);
    }
}

TEST(SlideGeometry, BendsLeadersPartWay)
{
    const HostPoint centre{1000, 1000};
    const HostPoint target{3000, 2000};

    const auto straight = geometry::TagLine(centre, target, 0, true);
    EXPECT_FALSE(straight.bent);
    EXPECT_EQ(straight.to, target);

    // 100 % vertical: down to the target's height, then across.
    const auto vertical = geometry::TagLine(centre, target, 100, true);
    EXPECT_TRUE(vertical.bent);
    EXPECT_EQ(vertical.bend, (HostPoint{1000, 2000}));

    const auto horizontal = geometry::TagLine(centre, target, 100, false);
    EXPECT_EQ(horizontal.bend, (HostPoint{3000, 1000}));

    // 25 % of the way, rounding 1000 - (-1001) * 25 / 100 = 1250.25.
    const auto partWay = geometry::TagLine(centre, {2001, 0}, 25, false);
    EXPECT_EQ(partWay.bend, (HostPoint{1250, 1000}));
    EXPECT_EQ(partWay.from, centre);
    EXPECT_EQ(partWay.to, (HostPoint{2001, 0}));

    EXPECT_FALSE(geometry::TagLine(centre, target, -5, false).bent);
}

TEST(SlideGeometry, ZoomIsThePictureShareOverThePictureSize)
{
    const HostSize host{24000, 15000};  // 1600 x 1000 pixels at 96 dpi
    const struct {
        const char* name;
        Slide::PicturePosition position;
        double width;
        double height;
        double zoom;
    } cases[] = {
        // 80 % of 1600 x 1000 over 400 x 300 pixels: 3.2 across, 2.67 down; the smaller counts.
        {"larger than laid out", {50, 50, 80, 80}, 6000, 4500, 12000.0 / 4500},
        {"exactly as laid out", {0, 0, 50, 30}, 12000, 4500, 1},
        {"smaller than laid out", {0, 0, 10, 10}, 6000, 4500, 1500.0 / 4500},
        {"no picture size", {50, 50, 80, 80}, 0, 4500, 1},
        {"no share of the slide", {50, 50, 0, 80}, 6000, 4500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(geometry::SlideZoom(c.position, host, c.width, c.height), c.zoom);
    }
}

TEST(SlideGeometry, GrownIconsStayInTheArea)
{
    const struct {
        const char* name;
        geometry::IconBox stored;
        double scale;
        geometry::IconBox expected;
    } cases[] = {
        {"scale 1 is the stored box, even outside", {390, -5, 40, 20}, 1, {390, -5, 40, 20}},
        {"grows right and down from its corner", {10, 20, 40, 20}, 2.5, {10, 20, 100, 50}},
        {"pulled back left and up at the edges", {350, 280, 40, 20}, 2, {320, 260, 80, 40}},
        {"never past the left or top edge", {100, 100, 100, 100}, 5, {0, 0, 500, 500}},
        // It stuck out by 30 pixels already: only the growth is pulled back.
        {"one that stuck out keeps its overhang", {390, 0, 40, 20}, 1.5, {370, 0, 60, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(geometry::ScaledIconBox(c.stored, c.scale, 400, 300), c.expected);
    }
}

TEST(SlideGeometry, CapsTheScaleWhereIconsWouldOverlapMore)
{
    using geometry::IconBox;
    const auto capped = [](std::vector<IconBox> stored, double wanted) {
        return geometry::LargestScaleKeepingOverlap(stored, wanted, 1000, 1000);
    };
    // Apart: a 50-pixel box at 0 and one at 150 touch at scale 3 (up to
    // where 50 x scale still rounds to 150 pixels).
    EXPECT_NEAR(capped({{0, 0, 50, 50}, {150, 0, 50, 50}}, 4), 3, 0.01);
    EXPECT_DOUBLE_EQ(capped({{0, 0, 50, 50}, {150, 0, 50, 50}}, 2), 2) << "room enough";
    EXPECT_DOUBLE_EQ(capped({{0, 0, 50, 50}, {150, 200, 50, 50}}, 3.5), 3.5) << "diagonal neighbours pass";
    EXPECT_DOUBLE_EQ(capped({{0, 0, 50, 50}}, 8), 8) << "alone";
    EXPECT_DOUBLE_EQ(capped({}, 2), 2);
    EXPECT_DOUBLE_EQ(capped({{0, 0, 50, 50}, {150, 0, 50, 50}}, 0.5), 0.5) << "shrinking is not limited";

    // Overlapping by half in the layout: growing from the same top edge
    // makes the share larger, so they stay as they are.
    EXPECT_NEAR(capped({{0, 0, 100, 50}, {50, 0, 100, 50}}, 2), 1, 0.01);
    // One on top of the other at the same corner covers it wholly already.
    EXPECT_DOUBLE_EQ(capped({{10, 10, 100, 50}, {10, 10, 100, 50}}, 2), 2);

    // Whatever the cap, no pair shares more than it did.
    const std::vector<IconBox> layout{{0, 0, 60, 30}, {100, 10, 60, 30}, {40, 50, 60, 30}, {900, 900, 60, 30}};
    const double scale = capped(layout, 4);
    EXPECT_GT(scale, 1);
    EXPECT_LT(scale, 4);
    for (size_t i = 0; i < layout.size(); ++i) {
        for (size_t j = i + 1; j < layout.size(); ++j) {
            const IconBox a = geometry::ScaledIconBox(layout[i], scale, 1000, 1000);
            const IconBox b = geometry::ScaledIconBox(layout[j], scale, 1000, 1000);
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

} // namespace
} // namespace zel

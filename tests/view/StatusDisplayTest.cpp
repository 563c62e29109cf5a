// Status that reads without colour: the share of its tolerance a deviation
// uses, and the marks and bars an icon window draws beside and under its
// numbers when the station turns them on (and nothing of them when off).
#include "ViewTestSupport.h"

#include "document/Value.h"
#include "view/StatusDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zel {
namespace {

using zeltest::AddIcon;
using zeltest::AddValue;
using zeltest::Contains;
using zeltest::Dark;
using zeltest::PixelAt;
using zeltest::Rgb;
using zeltest::Snapshot;

// Gives a value the fixed place (column 4, three decimals) and the tolerance band the tests use,
// and returns it so a caller can chain one more setter, as the table loop does to switch the
// bounds off again.
Value& Bounded(Value& value, int16_t row, double minusTol, double plusTol)
{
    value.SetRow(row);
    value.SetColumn(4);
    value.SetDecimalPlaces(3);
    value.SetGotTols(true);
    value.SetMinusTol(minusTol);
    value.SetPlusTol(plusTol);
    return value;
}

TEST(ToleranceUseTest, SharesOfTheToleranceOnTheDeviationsSide)
{
    const struct {
        const char* name;
        int16_t row;
        double minusTol, plusTol;
        Variant reading;
        bool bounded;
        std::optional<double> use;
        // Defaults that most cases keep; only the last two rows override them.
        int16_t status = 1;
        int16_t column = 4;
    } cases[] = {
        {"plus side", 3, -0.05, 0.05, Variant(0.01), true, 0.2},
        {"minus side", 3, -0.02, 0.05, Variant(-0.015), true, 0.75},
        {"on the bound", 3, -0.05, 0.05, Variant(0.05), true, 1.0},
        {"beyond", 3, -0.05, 0.05, Variant(0.08), true, 1.6},
        {"as displayed: rounded to 3 decimals", 3, -0.05, 0.05, Variant(0.0104), true, 0.2},
        {"zone from 0 to the plus tolerance", 9, 0, 0.2, Variant(0.17), true, 0.85},
        {"no tolerance below, at the nominal", 3, 0, 0.054, Variant(0.0), true, 0.0},
        {"no tolerance below, under it: beyond", 3, 0, 0.054, Variant(-0.004), true,
         std::numeric_limits<double>::infinity()},
        {"no bounds", 3, -0.05, 0.05, Variant(0.01), false, std::nullopt},
        {"empty", 3, -0.05, 0.05, Variant(), true, std::nullopt},
        {"text", 3, -0.05, 0.05, Variant("n/a"), true, std::nullopt},
        {"not classified", 3, -0.05, 0.05, Variant(0.01), true, std::nullopt, 0},
        {"an actual value", 3, -0.05, 0.05, Variant(110.01), true, std::nullopt, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value value;
        // Bounded sets the bounds to true, and this chained call then sets them to the case's own
        // flag.
        Bounded(value, c.row, c.minusTol, c.plusTol).SetGotTols(c.bounded);
        value.SetCurrentValue(c.reading);
        value.SetTolerance(c.status);
        // Set after Bounded so that the case's column replaces its fixed column 4.
        value.SetColumn(c.column);
        const auto use = ToleranceUse(value);
        // An assertion, so a mismatch stops the case before either optional is dereferenced below.
        ASSERT_EQ(use.has_value(), c.use.has_value());
        // EXPECT_NEAR cannot compare infinities, because inf minus inf is NaN, so an infinite
        // expectation is checked on its own.
        if (use && std::isinf(*c.use)) {
            EXPECT_TRUE(std::isinf(*use));
        } else if (use) {
            EXPECT_NEAR(*use, *c.use, 1e-12);
        }
    }
}

class StatusDisplayTest : public ::testing::Test {
protected:
    // Four lines on one icon: statuses 1, 2 and 3 using 20 %, 90 % and 160 % of a ±0.05 band, and
    // an empty status-0 line with no bounds. The bar test reads them in that order.
    void SetUp() override
    {
        area.View().SetColorError(0x0000FF);
        zeltest::ShowArea(area, 800, 600);
        Icon& icon = AddIcon(slide, "BORE");
        icon.SetFontSize(8);
        Bounded(AddValue(icon, 1, Variant(0.01)), 3, -0.05, 0.05);   // 20 %
        Bounded(AddValue(icon, 2, Variant(0.045)), 3, -0.05, 0.05);  // 90 %
        Bounded(AddValue(icon, 3, Variant(0.08)), 3, -0.05, 0.05);   // 160 %
        AddValue(icon, 0, Variant());                                // not measured, no bounds
    }

    QImage Draw(const StatusDisplay& display)
    {
        // The slide is taken off and put back around the display change, so the icon window is
        // drawn again under the new setting.
        area.View().SetSlide(nullptr);
        area.View().SetDisplay(display);
        area.View().SetSlide(&slide);
        zeltest::ProcessEvents();
        const IconView& view = area.View().Views().Item(1);
        // Kept for LineTop; until the first Draw it stays at the default of 16.
        lineHeight = view.LineHeight();
        return Snapshot(view);
    }
    int LineTop(int n) const { return lineHeight + 5 + lineHeight * (n - 1); }

    Slide slide;
    SlideArea area;
    int lineHeight = 16;
};

TEST_F(StatusDisplayTest, OffDrawsTheLinesAsEver)
{
    // This view never gets a display setting, so it shows the default drawing that the off setting
    // must match pixel for pixel.
    SlideArea plain;  // a view that never heard of marks and bars
    plain.View().SetColorError(0x0000FF);
    zeltest::ShowArea(plain, 800, 600);
    plain.View().SetSlide(&slide);
    zeltest::ProcessEvents();
    const QImage before = Snapshot(plain.View().Views().Item(1));
    EXPECT_EQ(Draw({false, false}), before);
}

TEST_F(StatusDisplayTest, MarksStandBesideTheNumberInTheirOwnShapes)
{
    // The default setting gives the width without marks, which the marked image is measured
    // against.
    const int plainWidth = Draw({}).width();
    const QImage image = Draw({true, false});
    const int lh = lineHeight;
    ASSERT_EQ(image.width(), plainWidth + lh) << "a square of the line's height is added";
    // A line-high square set 4 pixels in from the right edge, beside line n.
    const auto markBox = [&](int n) { return QRect(image.width() - 4 - lh, LineTop(n), lh, lh); };
    std::vector<QImage> marks;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Contains(image, markBox(n), Dark()));
        marks.push_back(image.copy(markBox(n)));
    }
    EXPECT_FALSE(Contains(image, markBox(4), Dark())) << "no status, no mark";
    // Check, exclamation mark and cross are different shapes, not one shape in three colours.
    const auto shape = [](const QImage& mark) {
        std::vector<bool> dark;
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                dark.push_back(mark.pixelColor(x, y).lightness() < 80);
        return dark;
    };
    EXPECT_NE(shape(marks[0]), shape(marks[1]));
    EXPECT_NE(shape(marks[1]), shape(marks[2]));
    EXPECT_NE(shape(marks[0]), shape(marks[2]));
}

TEST_F(StatusDisplayTest, BarsShowTheShareOfTheTolerance)
{
    const QImage image = Draw({false, true});
    // The bar runs from x 38 to 6 pixels short of the right edge, ends included.
    const int right = image.width() - 6;
    const int width = right - 38 + 1;
    const auto barPixel = [&](int n, double share) {
        // Maps a share from 0 to 1 onto the bar's pixels and samples 3 pixels above the line's
        // bottom. With a width of 101, a share of 0.5 lands on x 88.
        return PixelAt(image, 38 + static_cast<int>(share * (width - 1)), LineTop(n) + lineHeight - 3);
    };
    const QColor dark(48, 48, 48), track(255, 255, 255);
    EXPECT_EQ(barPixel(1, 0.05), dark);
    EXPECT_EQ(barPixel(1, 0.5), track) << "20 % fills a fifth";
    EXPECT_EQ(barPixel(2, 0.8), dark);
    EXPECT_EQ(barPixel(2, 0.98), track) << "90 %";
    EXPECT_EQ(barPixel(3, 0.5), Rgb(0x0000FF)) << "beyond the tolerance: the whole bar in the error colour";
    // One row above the sampled row, mid-bar, the outline is black.
    EXPECT_EQ(PixelAt(image, 38 + width / 2, LineTop(3) + lineHeight - 4), QColor(Qt::black)) << "outlined";
    // The fourth line draws neither fill nor track at that spot.
    EXPECT_NE(barPixel(4, 0.05), dark);
    EXPECT_NE(barPixel(4, 0.05), track) << "no bounds, no bar";
}

} // namespace
} // namespace zel

// Icons drawn larger for a station read from across the room: the setting,
// the factor the slide view decides, and what the scaled icons look like.
#include "ViewTestSupport.h"

#include "platform/RegEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace zel {
namespace {

using zeltest::AddIcon;
using zeltest::AddValue;
using zeltest::Contains;
using zeltest::Exactly;
using zeltest::PixelAt;
using zeltest::Rgb;
using zeltest::Snapshot;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x0000FF;
const QColor kPictureColor(0, 128, 255);

TEST(IconScaleSetting, ReadsZeroAutoOrAFactor)
{
    using Mode = IconScale::Mode;
    const struct {
        const char* text;
        Mode mode;
        double factor;
    } cases[] = {
        {"", Mode::Off, 1},         {"0", Mode::Off, 1},          {"auto", Mode::Auto, 1},
        {" AUTO\t", Mode::Auto, 1}, {"1.5", Mode::Fixed, 1.5},    {"8", Mode::Fixed, 8},
        {"0.5", Mode::Fixed, 0.5},  {"8.5", Mode::Off, 1},        {"-2", Mode::Off, 1},
        {"1,5", Mode::Off, 1},      {"2x", Mode::Off, 1},         {"big", Mode::Off, 1},
        {"nan", Mode::Off, 1},      {"inf", Mode::Off, 1},        {"automatic", Mode::Off, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IconScale scale = IconScale::Parse(c.text);
        EXPECT_EQ(scale.mode, c.mode);
        EXPECT_DOUBLE_EQ(scale.factor, c.factor);
    }

    // Auto follows the zoom but never shrinks the icons.
    const IconScale autoScale = IconScale::Parse("auto");
    EXPECT_DOUBLE_EQ(autoScale.Wanted(2.5), 2.5);
    EXPECT_DOUBLE_EQ(autoScale.Wanted(0.4), 1);
    EXPECT_DOUBLE_EQ(autoScale.Wanted(100), IconScale::kLargestFactor);
    EXPECT_DOUBLE_EQ(IconScale::Parse("1.5").Wanted(4), 1.5);
    EXPECT_DOUBLE_EQ(IconScale{}.Wanted(4), 1);
}

TEST(IconScaleSetting, ComesFromTheStation)
{
    const zeltest::TempDir dir;
    EXPECT_EQ(IconScale::FromStation(), IconScale{}) << "no station key";
    RegEntry station;
    station.CreateKey(kStationKey);
    EXPECT_EQ(IconScale::FromStation(), IconScale{}) << "no value";
    station.SetString(IconScale::kSettingName, "Auto");
    EXPECT_EQ(IconScale::FromStation().mode, IconScale::Mode::Auto);
}

// An 800 x 600 pixel slide area with a bitmap of 320 x 240 pixels filling
// 80 % of it as laid out at 400 x 300: the slide is shown at zoom 2.
class IconScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zeltest::ShowArea(area, 800, 600);
        QImage bitmap(320, 240, QImage::Format_RGB888);
        bitmap.fill(kPictureColor);
        ASSERT_TRUE(bitmap.save(QString::fromStdString(bitmapFile), "BMP"));
        slide.SetName("Flange");
        slide.SetBackColor(kWhite);
        slide.SetPictureFile(bitmapFile);
        slide.SetPicturePosition(50, 50, 80, 80);
    }

    QImage Show(const IconScale& scale)
    {
        area.View().SetSlide(nullptr);
        area.View().SetIconScale(scale);
        area.View().SetSlide(&slide);
        zeltest::ProcessEvents();
        return area.Render();
    }

    // An icon with an error line and an OK line, and a red straight leader
    // to the point x, y (thousandths) of the picture.
    Icon& AddMeasuredIcon(const std::string& name, int32_t left, int32_t top, int32_t x, int32_t y)
    {
        Icon& icon = AddIcon(slide, name, left, top);
        AddValue(icon, 3, Variant(12.345));
        AddValue(icon, 1, Variant(-0.5));
        icon.SetLeaderX(x);
        icon.SetLeaderY(y);
        icon.SetLeaderBendPoint(0);
        icon.SetLeaderColor(kRed);
        icon.SetDrawLeader(true);
        return icon;
    }

    QRect Window(int32_t position) { return area.View().Views().Item(position).View()->geometry(); }

    static bool RedAround(const QImage& image, QPoint point)
    {
        return Contains(image, QRect(point - QPoint(1, 1), QSize(3, 3)), Exactly(Rgb(kRed)));
    }

    zeltest::TempDir dir;
    const std::string bitmapFile = (dir / "face.bmp").string();
    Slide slide;
    SlideArea area;
};

TEST_F(IconScaleTest, AtZoomOneEveryModeDrawsAsStored)
{
    AddMeasuredIcon("BORE", 50, 50, 500, 500);
    AddMeasuredIcon("HOLE 1", 700, 800, 900, 100);
    const QImage stored = Show({});

    // 320 x 240 pixels filling 80 % of 400 x 300: laid out at this very size.
    area.Host().resize(400, 300);
    const QImage zoomOne = Show({});
    const struct {
        const char* name;
        IconScale scale;
    } cases[] = {
        {"auto at zoom 1", IconScale::Parse("auto")},
        {"a factor of 1", IconScale::Parse("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Show(c.scale) == zoomOne);
        EXPECT_DOUBLE_EQ(area.View().IconFactor(), 1);
    }
    EXPECT_DOUBLE_EQ(area.View().SlideZoom(), 1);

    // A slide without a picture has no laid-out size to compare with.
    slide.SetPictureFile("");
    const QImage noPicture = Show({});
    EXPECT_TRUE(Show(IconScale::Parse("auto")) == noPicture);

    // Back to the first size and off again after a scaled show: nothing stays behind.
    area.Host().resize(800, 600);
    slide.SetPictureFile(bitmapFile);
    EXPECT_FALSE(Show(IconScale::Parse("auto")) == stored);
    EXPECT_TRUE(Show({}) == stored);
}

TEST_F(IconScaleTest, ScaledIconsGrowWholeWithTheFactor)
{
    AddMeasuredIcon("BORE", 50, 50, 500, 500).SetDrawLeader(false);
    Show({});
    const QSize storedSize = Window(1).size();
    const int32_t lineHeight = area.View().Views().Item(1).LineHeight();
    // The dark text of the first value line: its height is the digits' height.
    const auto textHeight = [this, lineHeight](double factor) {
        const QImage image = Snapshot(area.View().Views().Item(1));
        int top = image.height();
        int bottom = -1;
        for (int y = RoundHalfEven((lineHeight + 5) * factor); y < RoundHalfEven((2 * lineHeight + 5) * factor); ++y)
            for (int x = RoundHalfEven(40 * factor); x < image.width() - RoundHalfEven(8 * factor); ++x)
                if (PixelAt(image, x, y).lightness() < 96) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const int storedText = textHeight(1);
    ASSERT_GT(storedText, 4);

    for (const double factor : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(factor);
        Show({IconScale::Mode::Fixed, factor});
        EXPECT_DOUBLE_EQ(area.View().IconFactor(), factor);
        EXPECT_EQ(Window(1).size(), QSize(RoundHalfEven(storedSize.width() * factor),
                                         RoundHalfEven(storedSize.height() * factor)));
        EXPECT_EQ(Window(1).topLeft(), QPoint(40, 30)) << "grown from its stored corner";
        const IconView& view = area.View().Views().Item(1);
        EXPECT_EQ(view.LineHeight(), lineHeight) << "laid out as stored, drawn larger";

        // The error line's colour fills a band as high as the line, scaled.
        const QImage image = Snapshot(view);
        const int column = RoundHalfEven(4 * factor);
        int band = 0;
        for (int y = 0; y < image.height(); ++y)
            band += PixelAt(image, column, y) == Rgb(kRed) ? 1 : 0;
        EXPECT_NEAR(band, lineHeight * factor, 1.5);
        EXPECT_NEAR(textHeight(factor), storedText * factor, storedText * factor * 0.25);
    }
}

TEST_F(IconScaleTest, AutoFollowsTheZoomAndLeadersEndOnTheirFeatures)
{
    // Both leaders end inside the picture: it is centred, 320 x 240 at (240, 180).
    AddMeasuredIcon("BORE", 50, 50, 500, 500);
    AddMeasuredIcon("HOLE 1", 750, 700, 100, 900);
    const QImage stored = Show({});
    const QRect storedWindow = Window(2);
    const QImage image = Show(IconScale::Parse("auto"));

    EXPECT_DOUBLE_EQ(area.View().SlideZoom(), 2);
    EXPECT_DOUBLE_EQ(area.View().IconFactor(), 2);
    EXPECT_EQ(area.View().PictureRectangle(), (PictureRect{4800, 3600, 3600, 2700})) << "the picture stays";
    EXPECT_EQ(Window(2).size(), storedWindow.size() * 2);
    for (const QPoint target : {QPoint(400, 300), QPoint(272, 396)}) {
        SCOPED_TRACE(target.x());
        EXPECT_TRUE(RedAround(stored, target));
        EXPECT_TRUE(RedAround(image, target));
    }
    // The leader leaves the grown window on the way from its centre to the target.
    const QRect window = Window(1);
    const QPointF centre = QRectF(window).center();
    const QPointF target(400, 300);
    const double x = window.right() + 4;
    const QPoint onTheWay(RoundHalfEven(x), RoundHalfEven(centre.y() + (target.y() - centre.y()) *
                                                                          (x - centre.x()) / (target.x() - centre.x())));
    EXPECT_TRUE(RedAround(image, onTheWay)) << onTheWay.x() << "," << onTheWay.y();

    // A smaller window zooms less, and icons follow at once.
    area.Host().resize(600, 450);
    zeltest::ProcessEvents();
    EXPECT_DOUBLE_EQ(area.View().IconFactor(), 1.5);
    EXPECT_EQ(Window(2).width(), RoundHalfEven(storedWindow.width() * 1.5));
}

TEST_F(IconScaleTest, GrownIconsKeepNeighboursApartAndStayInTheArea)
{
    // Side by side with a gap of about half an icon: at zoom 2 they would collide.
    AddMeasuredIcon("LEFT", 100, 100, 500, 500);
    AddMeasuredIcon("RIGHT", 100, 100, 500, 500);
    Show({});
    const int gap = Window(1).width() / 2;
    slide.Icons().Item(2).SetLeft(RoundHalfEven((Window(1).right() + 1 + gap) * 1000.0 / 800));
    // And one in the lower right corner.
    AddMeasuredIcon("CORNER", 850, 850, 500, 500);
    Show({});
    const QRect corner = Window(3);
    ASSERT_TRUE(QRect(0, 0, 800, 600).contains(corner));

    Show(IconScale::Parse("auto"));
    const double factor = area.View().IconFactor();
    EXPECT_GT(factor, 1.3);
    EXPECT_LT(factor, 2);
    EXPECT_FALSE(Window(1).intersects(Window(2))) << "left " << Window(1).right() << ", right " << Window(2).left();
    EXPECT_LE(Window(2).left() - Window(1).right(), 3) << "as large as they can be";
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(Window(3))) << "pulled back into the area";
    EXPECT_FALSE(Window(3).intersects(Window(2)));

    // A fixed factor chosen for a larger window must not hide values either.
    Show({IconScale::Mode::Fixed, 3});
    EXPECT_NEAR(area.View().IconFactor(), factor, 0.01);
    EXPECT_FALSE(Window(1).intersects(Window(2)));
}

} // namespace
} // namespace zel

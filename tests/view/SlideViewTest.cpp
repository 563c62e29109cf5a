// The slide area as an operator sees it: background, slide name, picture and leaders.
#include "ViewTestSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zel {
namespace {

using zeltest::AddIcon;
using zeltest::Contains;
using zeltest::Dark;
using zeltest::Exactly;
using zeltest::PixelAt;
using zeltest::Rgb;

constexpr int32_t kLightGreen = 0xC0F0C0;
constexpr int32_t kRed = 0x0000FF;

// A 400 x 300 pixel host: 6000 x 4500 twips at 96 dpi.
class SlideViewTest : public ::testing::Test {
protected:
    // Each test starts with a 400 x 300 host and a named light-green slide. The slide is not shown
    // until ShowSlide attaches it.
    void SetUp() override
    {
        zeltest::ShowArea(area, 400, 300);
        slide.SetName("Flange top");
        slide.SetBackColor(kLightGreen);
    }

    // Pending events are processed between SetSlide and Render, so any work queued by showing the
    // slide has run before the host is drawn.
    QImage ShowSlide()
    {
        area.View().SetSlide(&slide);
        zeltest::ProcessEvents();
        return area.Render();
    }

    // An icon in the lower right with a red leader to the point x, y of the picture.
    Icon& AddLeader(int32_t x, int32_t y, int16_t bend = 0, bool vertical = false)
    {
        // The icon sits at 700, 700 on the slide. The leader target x, y is in thousandths of the
        // picture rectangle, and bend 0 keeps the leader straight.
        Icon& icon = AddIcon(slide, "L", 700, 700);
        icon.SetLeaderX(x);
        icon.SetLeaderY(y);
        icon.SetLeaderBendPoint(bend);
        icon.SetIsLeaderVertical(vertical);
        icon.SetLeaderColor(kRed);
        return icon;
    }

    // The centre of the only icon's window, in pixels.
    QPoint IconCentre()
    {
        // Item is 1-based, and Item(1) is the only icon when a test adds just one.
        const QRect window = area.View().Views().Item(1).View()->geometry();
        // A window with an odd width has a half-pixel centre: at x 300 with width 41 the centre is
        // 320.5, which rounds half to even to 320.
        return {RoundHalfEven(window.x() + window.width() / 2.0), RoundHalfEven(window.y() + window.height() / 2.0)};
    }

    // Looks for an exact red pixel anywhere in the 3 x 3 square centred on point, so a line that
    // passes one pixel off the point still counts.
    static bool RedAround(const QImage& image, QPoint point)
    {
        return Contains(image, QRect(point - QPoint(1, 1), QSize(3, 3)), Exactly(Rgb(kRed)));
    }

    zeltest::TempDir dir;
    Slide slide;
    SlideArea area;
};

TEST_F(SlideViewTest, SlideWithoutPictureShowsBackgroundNameAndLeader)
{
    AddLeader(0, 0);
    const QImage image = ShowSlide();

    // The bottom-right corner holds only the slide's background colour.
    EXPECT_EQ(PixelAt(image, 399, 299), Rgb(kLightGreen));
    // The name is drawn dark within the 60 x 20 box at (2, 2). Nothing dark appears in the top two
    // rows or the left two columns.
    EXPECT_TRUE(Contains(image, QRect(2, 2, 60, 20), Dark())) << "the slide name";
    EXPECT_FALSE(Contains(image, QRect(0, 0, 400, 2), Dark())) << "the name starts at (2, 2)";
    EXPECT_FALSE(Contains(image, QRect(0, 0, 2, 300), Dark()));

    // Without a picture the leader points into the rectangle of the picture
    // position (10, 10, 80, 80 %): its corner is at 600, 450 twips.
    EXPECT_EQ(area.View().PictureRectangle(), (PictureRect{4800, 3600, 600, 450}));
    // That corner of 600, 450 twips is pixel (40, 30) at 15 twips per pixel, which is where the
    // leader to (0, 0) ends.
    EXPECT_TRUE(RedAround(image, {40, 30}));
}

TEST_F(SlideViewTest, DrawsLeadersStraightOrBent)
{
    // The target, 100 thousandths into the picture rectangle: (72, 54) pixels.
    const QPoint target(72, 54);
    // The target is (600 + 4800 x 100 / 1000) / 15 = 72 across and (450 + 3600 / 10) / 15 = 54
    // down. The midpoint between centre and target is red only for a straight leader. The corner
    // below the centre is red only for a full vertical-first bend, and the corner beside it only
    // for a full across-first bend.
    const struct {
        const char* name;
        int16_t bend;
        bool vertical;
        bool drawLeader;
    } cases[] = {
        {"straight", 0, false, true},
        {"vertical then across", 100, true, true},
        {"across then vertical", 100, false, true},
        {"half way down, then slanted", 50, true, true},
        {"no leader", 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass detaches the slide and empties its icons, so the image holds only this case's
        // leader.
        area.View().SetSlide(nullptr);
        slide.Icons().RemoveAll();
        AddLeader(100, 100, c.bend, c.vertical).SetDrawLeader(c.drawLeader);
        const QImage image = ShowSlide();
        const QPoint centre = IconCentre();
        const QPoint middle = (centre + target) / 2;
        const QPoint belowCentre(centre.x(), target.y());
        const QPoint besideCentre(target.x(), centre.y());

        if (!c.drawLeader) {
            EXPECT_FALSE(Contains(image, image.rect(), Exactly(Rgb(kRed))));
            continue;
        }
        EXPECT_TRUE(RedAround(image, target));
        EXPECT_EQ(RedAround(image, middle), c.bend == 0);
        EXPECT_EQ(RedAround(image, belowCentre), c.bend == 100 && c.vertical);
        EXPECT_EQ(RedAround(image, besideCentre), c.bend == 100 && !c.vertical);
        // Half way down with vertical first, the bend lies in the centre's column, midway between
        // the centre's height and the target's height.
        if (c.bend == 50) {
            EXPECT_TRUE(RedAround(image, QPoint(centre.x(), RoundHalfEven((centre.y() + target.y()) / 2.0))));
        }
    }
}

TEST_F(SlideViewTest, PicksAndPlacesThePictureByFileName)
{
    // 40 x 30 pixels is 600 x 450 twips at 15 twips per pixel.
    const QColor bitmapColor(0, 128, 255);
    QImage bitmap(40, 30, QImage::Format_RGB888);
    bitmap.fill(bitmapColor);
    const std::string bitmapFile = (dir / "part.bmp").string();
    ASSERT_TRUE(bitmap.save(QString::fromStdString(bitmapFile), "BMP"));
    const std::filesystem::path metafile = zeltest::SharedTestData() / "metafiles" / "drawing.wmf";

    // Picture position 50, 50, 80, 80: a metafile of 80 % is centred, a
    // bitmap of 40 x 30 pixels (600 x 450 twips) too.
    const struct {
        const char* name;
        std::string file;
        bool metafile;
        bool bitmap;
        PictureRect rect;
    } cases[] = {
        {"bitmap at its own size", bitmapFile, false, true, {600, 450, 2700, 2025}},
        {"metafile stretched", metafile.string(), true, false, {4800, 3600, 600, 450}},
        {"a metafile that is not there", (dir / "gone.emf").string(), false, false, {4800, 3600, 3000, 2250}},
        {"not a known picture", bitmapFile + ".jpg", false, false, {4800, 3600, 3000, 2250}},
    };
    // For the bitmap, (6000 - 600) x 50 % = 2700 and (4500 - 450) x 50 % = 2025. For the metafile,
    // 80 % of 6000 is 4800, placed at (6000 - 4800) x 50 % = 600. A missing or unknown picture
    // falls back to the percentage rectangle, whose left is 6000 x 50 % = 3000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The metafile case is skipped when no shared test data directory is available.
        if (c.metafile && zeltest::SharedTestData().empty())
            continue;
        area.View().SetSlide(nullptr);
        slide.SetPictureFile(c.file);
        slide.SetPicturePosition(50, 50, 80, 80);
        const QImage image = ShowSlide();
        EXPECT_EQ(area.View().HasMetafile(), c.metafile);
        EXPECT_EQ(area.View().HasBitmap(), c.bitmap);
        EXPECT_EQ(area.View().PictureRectangle(), c.rect);
        // The bitmap covers pixels 180..219 across (2700 / 15 = 180, 40 wide) and 135..164 down,
        // so pixel 220, 165 is background.
        if (c.bitmap) {
            EXPECT_EQ(PixelAt(image, 180, 135), bitmapColor);
            EXPECT_EQ(PixelAt(image, 219, 164), bitmapColor);
            EXPECT_EQ(PixelAt(image, 220, 165), Rgb(kLightGreen));
        }
        // Only some pixel other than background inside the 80 % rectangle is required; what the
        // drawing shows is not checked.
        if (c.metafile) {
            EXPECT_TRUE(Contains(image, QRect(40, 30, 320, 240), [](const QColor& pixel) {
                return pixel != Rgb(kLightGreen);
            })) << "something drawn in the rectangle";
        }
    }
}

// The file is deleted right after the first show. Resizing and re-rendering must still draw the
// picture from memory.
TEST_F(SlideViewTest, ReadsThePictureOncePerSlideChange)
{
    QImage bitmap(20, 20, QImage::Format_RGB888);
    bitmap.fill(Qt::blue);
    const std::filesystem::path file = dir / "once.bmp";
    ASSERT_TRUE(bitmap.save(QString::fromStdString(file.string()), "BMP"));
    slide.SetPictureFile(file.string());
    slide.SetPicturePosition(0, 0, 80, 80);
    ShowSlide();
    std::filesystem::remove(file);

    // Resizing only moves the loaded picture: l = 100 puts it at the right edge.
    slide.SetPicturePosition(100, 0, 80, 80);
    // At 300 x 200 with l = 100, the 20-pixel bitmap ends at the right edge. Pixel 299, 0 is blue
    // only if the loaded picture was kept.
    area.Host().resize(300, 200);
    QImage image = area.Render();
    EXPECT_EQ(PixelAt(image, 299, 0), QColor(Qt::blue));

    // Showing the slide again reads the file again; now it is gone.
    image = ShowSlide();
    // ShowSlide calls SetSlide again, which reads the now-deleted file, so no bitmap is loaded.
    EXPECT_FALSE(area.View().HasBitmap());
    EXPECT_FALSE(Contains(image, image.rect(), Exactly(Qt::blue)));
}

TEST_F(SlideViewTest, NoSlideUnloadsTheIconsAndKeepsTheColour)
{
    AddLeader(0, 0);
    AddIcon(slide, "B", 100, 600);
    ShowSlide();
    // Two icons give three loaded windows: element 0 plus one for each icon.
    ASSERT_EQ(area.IconWindows().LoadedCount(), 3);

    area.View().SetSlide(nullptr);
    EXPECT_EQ(area.View().Views().Count(), 0);
    EXPECT_EQ(area.IconWindows().LoadedCount(), 1) << "element 0 stays";
    const QImage image = area.Render();
    // Detaching the slide keeps its background colour on the host.
    EXPECT_EQ(PixelAt(image, 10, 10), Rgb(kLightGreen));
    EXPECT_FALSE(Contains(image, image.rect(), Dark())) << "no name, no icons";
    EXPECT_FALSE(Contains(image, image.rect(), Exactly(Rgb(kRed)))) << "no leaders";
}

} // namespace
} // namespace zel

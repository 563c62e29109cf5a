// Icon windows as an operator sees them: size, frame, name band, value lines.
#include "ViewTestSupport.h"

#include "platform/Error.h"
#include "controls/PictureBoxArray.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace zel {
namespace {

using zeltest::AddIcon;
using zeltest::AddValue;
using zeltest::Contains;
using zeltest::Dark;
using zeltest::Exactly;
using zeltest::Near;
using zeltest::PixelAt;
using zeltest::Rgb;
using zeltest::Snapshot;

const QColor kLightGrey(224, 224, 224);
const QColor kShadow(128, 128, 128);

// Each test gets its own slide and slide area; the area is shown at 800 x 600, so a position
// stored in thousandths maps to pixels, for example 250, 500 to 200, 300.
class IconViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The monitor's slide area has a large bold italic title font.
        area.Host().SetFontName("Arial");
        // The host's bold italic 24 pt font is what the icon windows must not take over.
        area.Host().SetFontSize(24);
        area.Host().SetFontItalic(true);
        zeltest::ShowArea(area, 800, 600);
    }

    // Shows the slide and returns the view of its icon at `position`.
    IconView& Show(int32_t position = 1)
    {
        // Processing events after SetSlide lets the icon windows be laid out and painted before a
        // test measures them; Item counts from 1, and positions 0 or past the end throw error 9.
        area.View().SetSlide(&slide);
        zeltest::ProcessEvents();
        return area.View().Views().Item(position);
    }

    // The slide is declared before the area, so the area, which holds a pointer to the slide, is
    // destroyed first.
    Slide slide;
    SlideArea area;
};

TEST_F(IconViewTest, SizesTheWindowToNameAndValues)
{
    // 96 dpi: 15 twips per pixel. Courier New 8 pt is less than 16 pixels
    // high, so lines are 16 pixels; at 12 pt six zeros are 60 pixels wide.
    const struct {
        const char* name;
        int16_t fontSize;
        int values;
        int width;   // 0: not checked
        // Like width, 0 here means the height is not checked.
        int height;
    } cases[] = {
        {"no values: one name band", 8, 0, 0, 16 + 6},
        {"three values", 8, 3, 0, 16 * 4 + 8},
        {"six digits of 60 pixels", 12, 1, 60 + 42, 0},
    };
    // Expected sizes: no values gives one 16-pixel band plus 6 frame pixels, 22; three values give
    // four lines, 64, plus 8, 72; six zeros at 12 pt give 60 plus 42, 102.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slide is detached before RemoveAll, so the view holds no view of an icon that is
        // removed; each case then starts from a single icon "A".
        area.View().SetSlide(nullptr);
        slide.Icons().RemoveAll();
        Icon& icon = AddIcon(slide, "A");
        icon.SetFontSize(c.fontSize);
        for (int i = 0; i < c.values; ++i)
            AddValue(icon, 1);
        const PictureBox& window = *Show().View();
        if (c.width) {
            EXPECT_EQ(window.width(), c.width);
        }
        if (c.height) {
            EXPECT_EQ(window.height(), c.height);
        }
        // Height() is in twips, 15 per pixel at 96 dpi: a 22-pixel window gives 330.
        EXPECT_DOUBLE_EQ(window.Height(), window.height() * 15.0);
        EXPECT_FALSE(window.font().italic()) << "nothing of the host's font";
    }
}

TEST_F(IconViewTest, WidensTheWindowForALongName)
{
    Icon& icon = AddIcon(slide, "A VERY LONG FEATURE NAME");
    AddValue(icon, 1);
    const PictureBox& window = *Show().View();
    // The expected width is measured with the window's own text font, so it holds whatever font
    // the system supplies; the name gets 10 pixels of margins.
    const int nameWidth = QFontMetrics(window.TextFont(), &window).horizontalAdvance("A VERY LONG FEATURE NAME");
    EXPECT_EQ(window.width(), nameWidth + 10);
}

TEST_F(IconViewTest, PlacesTheWindowAtTheIconPosition)
{
    AddIcon(slide, "A", 250, 500);
    const PictureBox& window = *Show().View();
    // 250 / 1000 of 800 is 200 and 500 / 1000 of 600 is 300.
    EXPECT_EQ(window.pos(), QPoint(200, 300));
    EXPECT_TRUE(window.isVisible());

    // The position is kept in thousandths of the host, so a resize moves the icon.
    area.Host().resize(400, 200);
    // 250 / 1000 of 400 and 500 / 1000 of 200 are both 100; no events are processed, so the move
    // must happen during the resize itself.
    EXPECT_EQ(window.pos(), QPoint(100, 100));
}

TEST_F(IconViewTest, PaintsFrameBevelsAndNameBand)
{
    Icon& icon = AddIcon(slide, "HOLE");
    icon.SetFontSize(8);
    icon.SetNameColor(0x80C0FF);   // orange
    icon.SetFontColor(0xFF0000);   // blue
    AddValue(icon, 1);
    const QImage image = Snapshot(Show());
    const int w = image.width();
    const int h = image.height();
    // 16 is the line height of 8 pt text, as measured in the sizing test.
    const int lh = 16;
    // The frame is checked layer by layer from the edge inward: the outer frame at 0 and w - 1,
    // the raised bevel at 1 and w - 2, the sunken name band from 2, and the value area's edge at
    // lh + 4.
    const struct {
        const char* name;
        int x, y;
        QColor color;
    } pixels[] = {
        {"outer frame top left", 0, 0, kLightGrey},
        {"outer frame left", 0, h / 2, kLightGrey},
        {"outer frame top right", w - 1, 0, Qt::black},
        {"outer frame bottom left", 0, h - 1, Qt::black},
        {"outer frame bottom right", w - 1, h - 1, Qt::black},
        {"raised bevel top left", 1, 1, Qt::white},
        {"raised bevel top right", w - 2, 1, kShadow},
        {"raised bevel bottom left", 1, h - 2, kShadow},
        {"name band left edge", 2, lh / 2, kShadow},
        {"name band right edge", w - 3, lh / 2, Qt::white},
        {"name band top right corner", w - 3, 2, Qt::white},
        {"name band bottom edge", 10, lh + 3, Qt::white},
        {"name band fill", w - 6, lh + 1, Rgb(0x80C0FF)},
        {"value area top edge", 10, lh + 4, kShadow},
        {"value area bottom edge", 10, h - 3, Qt::white},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(PixelAt(image, p.x, p.y), p.color.toRgb());
    }
    EXPECT_TRUE(Contains(image, QRect(4, 2, w - 8, lh), Near(Rgb(0xFF0000)))) << "the name in the font colour";
}

TEST_F(IconViewTest, NameBandOfTheButtonFaceFollowsThePalette)
{
    AddIcon(slide, "A").SetNameColor(Icon::kButtonFaceColor);
    const QImage image = Snapshot(Show());
    // The pixel at w - 5, 4 lies in the name band's fill, which then takes the application
    // palette's button colour instead of a fixed value.
    EXPECT_EQ(PixelAt(image, image.width() - 5, 4), QGuiApplication::palette().color(QPalette::Button).toRgb());
}

TEST_F(IconViewTest, ColoursEachValueLineByStatus)
{
    SlideView& view = area.View();
    view.SetColorEmpty(0x808080);
    view.SetColorOK(0x00FF00);
    view.SetColorWarning(0x00FFFF);
    view.SetColorError(0x0000FF);
    Icon& icon = AddIcon(slide, "A");
    icon.SetFontSize(8);
    const struct {
        int16_t status;
        int32_t color;
    } lines[] = {{0, 0x808080}, {1, 0x00FF00}, {2, 0x00FFFF}, {3, 0x0000FF}, {7, 0x808080}, {-1, 0x808080}};
    for (const auto& line : lines)
        AddValue(icon, line.status);
    const IconView& iconView = Show();
    QImage image = Snapshot(iconView);
    // Six value lines and the name band make 7 lines of 16 pixels, plus 8 for the frames: 120.
    ASSERT_EQ(image.height(), 16 * 7 + 8);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int top = 21 + 16 * i;  // the value lines start right under the name band
        // Three probes per line, at its left top, its last row and the middle of its right side,
        // check that the colour fills the whole strip.
        EXPECT_EQ(PixelAt(image, 3, top), Rgb(lines[i].color));
        EXPECT_EQ(PixelAt(image, 4, top + 15), Rgb(lines[i].color));
        EXPECT_EQ(PixelAt(image, image.width() - 5, top + 8), Rgb(lines[i].color));
    }

    // A new colour shows after ForceRepaint.
    view.SetColorOK(0xFF00FF);
    view.ForceRepaint();
    image = Snapshot(iconView);
    EXPECT_EQ(PixelAt(image, 3, 21 + 16), Rgb(0xFF00FF));
}

TEST_F(IconViewTest, AlignsValueTextsByLength)
{
    // Six digits: a text of eight characters no longer fits and starts at the left.
    Icon& icon = AddIcon(slide, "A");
    AddValue(icon, 1, Variant("-9.12345"));
    AddValue(icon, 1, Variant("1.5"));
    AddValue(icon, 1, Variant("-999999999999.125"));
    const QImage image = Snapshot(Show());
    const int w = image.width();
    const int lh = area.View().Views().Item(1).LineHeight();
    const auto line = [lh](int n, int left, int right) { return QRect(left, lh + 5 + lh * (n - 1), right - left, lh); };

    // The strip from x 38 to 46 is inked only where a text starts at the left.
    EXPECT_TRUE(Contains(image, line(1, 38, 46), Dark())) << "long text left-aligned";
    EXPECT_FALSE(Contains(image, line(2, 38, 46), Dark())) << "short text right-aligned";
    EXPECT_TRUE(Contains(image, line(2, w - 16, w - 5), Dark()));
    // The one-pixel column at w - 5 stays clear, so the long text is cut off before the right
    // margin.
    EXPECT_FALSE(Contains(image, line(3, w - 5, w - 4), Dark())) << "long text clipped before the margin";
}

TEST_F(IconViewTest, ShowsSymbolAndTypePictures)
{
    Icon& icon = AddIcon(slide, "A");
    icon.SetFontSize(8);
    Value& value = AddValue(icon, 1);
    value.SetGeometricSymbol(10);  // straightness: a line across the picture
    value.SetColumn(4);
    const QImage image = Snapshot(Show());
    // The 16 x 16 pictures sit at x 5 and 21, centred on the 16-pixel line at y 21.
    const QImage symbol = ImageList::Symbols().Picture(10)->convertToFormat(QImage::Format_ARGB32);
    // Only fully opaque pixels of the symbol are compared, since translucent ones mix with the
    // line's colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(symbol.pixel(x, y)) == 255) {
                ASSERT_EQ(PixelAt(image, 5 + x, 21 + y), QColor(Qt::black)) << x << "," << y;
            }
    EXPECT_TRUE(Contains(image, QRect(21, 21, 16, 16), Exactly(Qt::black))) << "the deviation label";
    // The symbol's corner is transparent, so the OK line's default colour shows through.
    EXPECT_EQ(PixelAt(image, 5, 21), Rgb(SlideView::kDefaultColorOK)) << "transparent corner";
}

TEST_F(IconViewTest, RepaintsOnlyChangedIcons)
{
    AddValue(AddIcon(slide, "A", 100, 100), 1);
    AddValue(AddIcon(slide, "B", 400, 100), 1);
    AddValue(AddIcon(slide, "C", 700, 100), 1);
    SlideView& view = area.View();
    view.SetSlide(&slide);
    // The counts are taken after SetSlide, so the differences below count only TestRepaint's
    // paints.
    const int64_t iconPaints = area.IconPaintCount();
    const int64_t hostPaints = area.HostPaintCount();

    // Never painted: the first TestRepaint paints them all, the next none.
    view.TestRepaint();
    // After the first TestRepaint, each view's painted version matches its icon's version, which
    // is why the next call paints nothing.
    EXPECT_EQ(area.IconPaintCount(), iconPaints + 3);
    for (const auto& iconView : view.Views())
        EXPECT_EQ(iconView->PaintedVersion(), iconView->Icon().Version());
    view.TestRepaint();
    EXPECT_EQ(area.IconPaintCount(), iconPaints + 3);

    // Raising one icon's version makes only that view out of date: exactly one more paint.
    slide.Icons().Item(2).IncrementVersion();
    view.TestRepaint();
    EXPECT_EQ(area.IconPaintCount(), iconPaints + 4);
    EXPECT_EQ(view.Views().Item(2).PaintedVersion(), slide.Icons().Item(2).Version());
    view.TestRepaint();
    EXPECT_EQ(area.IconPaintCount(), iconPaints + 4);
    EXPECT_EQ(area.HostPaintCount(), hostPaints) << "picture, name and leaders stay as they are";
}

// An owner with two icon windows that records the icons pressed.
class SmallOwner : public SlideViewOwner {
public:
    // The owner's window array has two elements, and each CreateIcon loads the next one.
    SmallOwner() : windows(host, 2) {}
    PictureBox* CreateIcon() override { return windows.Load(); }
    void SignalIcon(IconView& view) override
    {
        pressed.push_back(&view);
        // The press is recorded before the failure is thrown, so a failing press still counts.
        if (failSignal)
            throw Error(5, "SmallOwner.SignalIcon", "not now");
    }

    PictureBox host;
    PictureBoxArray windows;
    std::vector<IconView*> pressed;
    bool failSignal = false;
};

TEST(IconViewOwner, PressesAreReportedAndChangeNothing)
{
    SmallOwner owner;
    SlideView view;
    view.Initialize(owner, owner.host, ImageList::Symbols(), ImageList::Types());
    Slide slide;
    AddIcon(slide, "A");
    AddIcon(slide, "B");
    view.SetSlide(&slide);

    const int32_t version = slide.Icons().Item(2).Version();
    // Three buttons, each with a press, a drag and a release on window 2, give three reports; the
    // press in window 1 below makes the fourth.
    for (int16_t button : {1, 2, 4}) {
        view.ViewMouseDown(2, button, 0, 30, 30);
        view.ViewMouseMove(2, button, 0, 60, 60);
        view.ViewMouseUp(2, button, 0, 60, 60);
    }
    view.ViewMouseDown(99, 1, 0, 0, 0);  // no icon has that window
    owner.failSignal = true;
    EXPECT_NO_THROW(view.ViewMouseDown(1, 1, 0, 0, 0)) << "the owner's failure is ignored";
    ASSERT_EQ(owner.pressed.size(), 4u);
    EXPECT_EQ(owner.pressed[0], &view.Views().Item(2));
    EXPECT_EQ(slide.Icons().Item(2).Version(), version);
    // Neither the version nor the position changes: the drags leave the icon at its stored 100.
    EXPECT_EQ(slide.Icons().Item(2).Left(), 100);
}

// Nothing relays the windows' events: the view follows its host and icon
// windows by itself, and once terminated it no longer paints them.
TEST(IconViewOwner, TheViewPaintsItsWindowsByItselfUntilItTerminates)
{
    SmallOwner owner;
    owner.host.resize(300, 200);
    owner.host.show();
    Slide slide;
    slide.SetName("Flange top");
    slide.SetBackColor(0xFFFFFF);
    AddIcon(slide, "A", 1500, 1500);
    SlideView view;
    view.Initialize(owner, owner.host, ImageList::Symbols(), ImageList::Types());
    view.SetSlide(&slide);

    // The top-left 150 x 30 pixels of the white host are where the slide's name appears.
    const QRect nameArea(0, 0, 150, 30);
    EXPECT_TRUE(Contains(owner.host.grab().toImage(), nameArea, Dark())) << "the slide name";
    const IconView& icon = view.Views().Item(1);
    // The grab paints the icon window directly, and the view records the painted version without
    // anything relaying the event.
    icon.View()->grab();
    EXPECT_EQ(icon.PaintedVersion(), slide.Icons().Item(1).Version());

    view.Terminate();
    EXPECT_FALSE(Contains(owner.host.grab().toImage(), nameArea, Dark())) << "no longer painted by the view";
}

TEST(IconViewOwner, NoFreeWindowEndsTheSlideChange)
{
    SmallOwner owner;
    SlideView view;
    view.Initialize(owner, owner.host, ImageList::Symbols(), ImageList::Types());
    Slide slide;
    for (const char* name : {"A", "B", "C"})
        AddIcon(slide, name);
    try {
        view.SetSlide(&slide);
        FAIL() << "a third icon has no window";
    } catch (const Error& error) {
        // The error is number 91, and its description names the icon, "C", in quotes.
        EXPECT_EQ(error.Number(), 91);
        EXPECT_NE(error.Description().find("\"C\""), std::string::npos);
    }
    // The two icons placed before the failure keep their views.
    EXPECT_EQ(view.Views().Count(), 2);

    // The next slide gets the windows back.
    Slide other;
    AddIcon(other, "D");
    view.SetSlide(&other);
    EXPECT_EQ(view.Views().Count(), 1);
    EXPECT_EQ(owner.windows.LoadedCount(), 2);  // element 0 and D's window
}

TEST(IconViewCollection, FindsAndRemovesViews)
{
    SmallOwner owner;
    SlideView view;
    view.Initialize(owner, owner.host, ImageList::Symbols(), ImageList::Types());
    Slide slide;
    Icon& a = AddIcon(slide, "A");
    Icon& b = AddIcon(slide, "B");
    IconViewCollection& views = view.Views();
    // Find looks views up by their window's index in the array, 0 for the design-time element,
    // while Item counts from 1 in order of addition.
    IconView& first = views.Add(a, owner.windows.Element(0));  // the design-time element
    IconView& second = views.Add(b, owner.windows.Load());

    EXPECT_EQ(views.Find(0), &first);
    EXPECT_EQ(views.Find(1), &second);
    EXPECT_EQ(views.Find(2), nullptr);
    EXPECT_EQ(&views.Item(2), &second);
    for (int32_t position : {0, 3}) {
        try {
            views.Item(position);
            ADD_FAILURE() << position;
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }

    IconView stranger;
    // A default-made view that was never added is not in the collection.
    views.Remove(stranger);
    EXPECT_EQ(views.Count(), 2) << "a view not in the collection is left alone";

    // Terminating unloads an array element but only hides element 0.
    first.Terminate();
    second.Terminate();
    EXPECT_EQ(owner.windows.Element(1), nullptr);
    ASSERT_NE(owner.windows.Element(0), nullptr);
    EXPECT_TRUE(owner.windows.Element(0)->isHidden());
    views.Remove(second);
    EXPECT_EQ(views.Count(), 1);
    // After second is removed, first is again at position 1.
    EXPECT_EQ(&views.Item(1), &first);
}

} // namespace
} // namespace zel

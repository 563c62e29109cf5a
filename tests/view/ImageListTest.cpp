// The two image lists and how the slide view picks from them.
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel {
namespace {

// Converting to ARGB32 first lets qAlpha read a real alpha whatever format the picture is stored
// in. A picture counts as blank only when every pixel is fully transparent, so a 0 x 0 image is
// blank too because the loops never run.
bool IsBlank(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST(ImageList, HoldsTransparentSixteenPixelPictures)
{
    // Each row gives a name for the trace, how many pictures the list must hold, and which 1-based
    // labels must be wholly transparent. Only types 8 and 13 are blank.
    const struct {
        const char* name;
        ImageList list;
        int count;
        std::vector<int> blank;  // the labels that are empty on purpose
    } lists[] = {{"symbols", ImageList::Symbols(), 25, {}}, {"types", ImageList::Types(), 16, {8, 13}}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        ASSERT_EQ(list.list.Count(), list.count);
        // Labels are 1-based, and both lists answer nullptr for 0 and for one past the count, as
        // checked after this loop.
        for (int n = 1; n <= list.count; ++n) {
            SCOPED_TRACE(n);
            const QImage& picture = *list.list.Picture(n);
            EXPECT_EQ(picture.size(), QSize(16, 16));
            EXPECT_TRUE(picture.hasAlphaChannel());
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "transparent background";
            const bool blank = std::find(list.blank.begin(), list.blank.end(), n) != list.blank.end();
            EXPECT_EQ(IsBlank(picture), blank);
        }
        EXPECT_EQ(list.list.Picture(0), nullptr);
        EXPECT_EQ(list.list.Picture(list.count + 1), nullptr);
    }
    // Checks all 300 pairs of symbols (25 x 24 / 2) so that no two symbol pictures are
    // pixel-for-pixel equal.
    const ImageList symbols = ImageList::Symbols();
    for (int a = 1; a <= 25; ++a)
        for (int b = a + 1; b <= 25; ++b)
            EXPECT_NE(*symbols.Picture(a), *symbols.Picture(b)) << "symbols " << a << " and " << b;
}

TEST(ImageList, SlideViewPicksPicturesWithFallbacks)
{
    SlideArea area;
    const SlideView& view = area.View();
    const ImageList symbols = ImageList::Symbols();
    const ImageList types = ImageList::Types();

    // GetImage falls back to symbol 1 for labels outside 1..25, as 0 and 26 show.
    EXPECT_EQ(view.GetImage(25), *symbols.Picture(25));
    EXPECT_EQ(view.GetImage(0), *symbols.Picture(1));
    EXPECT_EQ(view.GetImage(26), *symbols.Picture(1));

    // In these rows, column 4 gives type 5, or type 11 under limits. Averaged column 4 and
    // averaged column 10 give type 14 with or without limits, while averaged column 3 keeps type
    // 4. Columns 20 and -1 fall back to symbol 13, and -3 under limits gives type 4.
    const struct {
        int16_t column;
        bool limit;
        bool averaged;
        const QImage* expected;
    } cases[] = {
        {0, false, false, types.Picture(1)},    // Act
        {4, false, false, types.Picture(5)},    // Dev
        {4, true, false, types.Picture(11)},    // Lim
        {5, true, false, types.Picture(12)},    // Out under limits
        {4, false, true, types.Picture(14)},    // averaged deviation
        {4, true, true, types.Picture(14)},
        {10, false, true, types.Picture(14)},
        {3, false, true, types.Picture(4)},     // only deviations show the averaged mark
        {10, false, false, types.Picture(11)},  // column 10 reaches past the plain labels
        {20, false, false, symbols.Picture(13)},
        {-1, false, false, symbols.Picture(13)},
        {-3, true, false, types.Picture(4)},
    };
    for (const auto& c : cases) {
        // The trace names the column and the flags that are set, for example "4 limit averaged".
        SCOPED_TRACE(::testing::Message() << c.column << (c.limit ? " limit" : "") << (c.averaged ? " averaged" : ""));
        EXPECT_EQ(view.GetTypeImage(c.column, c.limit, c.averaged), *c.expected);
    }
}

} // namespace
} // namespace zel

// Control sizes by screen width: two widths have rows of their own, every
// other width (smaller ones too) takes the large sizes.
#include "monitor/ScreenRes.h"

#include <gtest/gtest.h>

// Each row sets a screen width in twips and twips per pixel, and expects the pixel width and every
// control size chosen for it.
TEST(ScreenRes, PicksTheRowByTheExactWidthInPixels)
{
    struct Case {
        const char* name;
        int16_t twips;
        int16_t tpp;
        int16_t pixels, buttonWidth, buttonHeight, buttonFont, titleFont, labelFont, picWidth, picHeight;
    };
    const Case cases[] = {
        {"640", 9600, 15, 640, 825, 540, 8, 18, 10, 2400, 840},
        {"800 (1072.5 rounds to even)", 12000, 15, 800, 1072, 702, 12, 24, 10, 3120, 1092},
        {"1024", 15360, 15, 1024, 1320, 864, 14, 24, 12, 3840, 1344},
        {"600 is not a row of its own", 9000, 15, 600, 1320, 864, 14, 24, 12, 3840, 1344},
        {"remainder dropped: 9614/15 is 640", 9614, 15, 640, 825, 540, 8, 18, 10, 2400, 840},
        {"800 pixels at 12 twips", 9600, 12, 800, 1072, 702, 12, 24, 10, 3120, 1092},
    };
    // Each row gets a fresh ScreenRes, so no row sees sizes left over from the one before, and
    // SCOPED_TRACE names the row in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::ScreenRes res;
        // Pixel width is twips divided by twips per pixel with the remainder dropped: 12000 / 15
        // and 9600 / 12 both give 800, and 9614 / 15 gives 640.
        res.Initialize(c.twips, c.tpp);
        EXPECT_EQ(res.ScreenWidthPix(), c.pixels);
        EXPECT_EQ(res.CmdButtonWidth(), c.buttonWidth);
        EXPECT_EQ(res.CmdButtonHeight(), c.buttonHeight);
        EXPECT_EQ(res.CmdButtonFontSize(), c.buttonFont);
        EXPECT_EQ(res.TitleFontSize(), c.titleFont);
        EXPECT_EQ(res.LabelFontSize(), c.labelFont);
        EXPECT_EQ(res.PicButtonWidth(), c.picWidth);
        EXPECT_EQ(res.PicButtonHeight(), c.picHeight);
    }
}

TEST(ScreenRes, HandsWideScreensOverAsTheLargestWidth)
{
    // 2560 * 15 is 38400, which does not fit in int16_t, so it is clamped to 32767; 1024 * 15 is
    // 15360 and passes unchanged.
    EXPECT_EQ(zel::ScreenRes::ToScreenTwips(2560 * 15), 32767);
    EXPECT_EQ(zel::ScreenRes::ToScreenTwips(1024 * 15), 15360);
    zel::ScreenRes res;
    // 3840 * 15 is also clamped to 32767, and 32767 / 15 is 2184 pixels. That is neither 640 nor
    // 800, so it takes the large sizes.
    res.Initialize(zel::ScreenRes::ToScreenTwips(3840 * 15), 15);
    EXPECT_EQ(res.CmdButtonWidth(), 1320);
}

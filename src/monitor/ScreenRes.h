// Control and font sizes chosen by the screen's width in pixels, shared by
// the monitor window, the status window and the history windows: 640 and 800
// pixels have rows of their own, every other width the large sizes. Sizes
// are in twips, font sizes in points.
#pragma once

#include <cstdint>

namespace zel {

class ScreenRes {
public:
    // iScreenWidth: the screen width in twips; iScreenTwips: twips per pixel.
    // A twips-per-pixel of 0 or below counts as 1.
    void Initialize(int16_t iScreenWidth, int16_t iScreenTwips);

    int16_t ScreenWidthPix() const { return m_screenWidthPix; }
    int16_t PicButtonHeight() const { return m_row.picButtonHeight; }
    int16_t PicButtonWidth() const { return m_row.picButtonWidth; }
    int16_t CmdButtonHeight() const { return m_row.cmdButtonHeight; }
    int16_t CmdButtonWidth() const { return m_row.cmdButtonWidth; }
    int16_t CmdButtonFontSize() const { return m_row.cmdButtonFontSize; }
    int16_t TitleFontSize() const { return m_row.titleFontSize; }
    int16_t LabelFontSize() const { return m_row.labelFontSize; }

    // A screen width in twips as the 16-bit value Initialize takes: wider
    // screens than 32767 twips (over 2184 pixels at 15 twips a pixel) are
    // handed over as 32767, which still selects the row of the large sizes.
    static int16_t ToScreenTwips(int64_t twips);

    struct Row {
        int16_t screenWidthPix;
        int16_t picButtonHeight;
        int16_t picButtonWidth;
        int16_t cmdButtonHeight;
        int16_t cmdButtonWidth;
        int16_t cmdButtonFontSize;
        int16_t titleFontSize;
        int16_t labelFontSize;
    };

private:
    int16_t m_screenWidthPix = 0;
    Row m_row{};
};

} // namespace zel

// The window half of the shared helpers: the screen's size in twips,
// centring and fitting a window on its screen, giving a window and its
// controls the system's user-interface font, and posting a click to a
// button so that it is handled when the event loop next runs.
#pragma once

#include <QSize>

#include <cstdint>

class QAbstractButton;
class QWidget;

namespace zel {

// The size of the window's screen (the primary screen for a window not yet
// shown) in twips.
QSize ScreenSizeTwips(const QWidget& window);

// Moves the window to the middle of its screen without changing its size.
void CenterForm(QWidget& window);

// Keeps the twips rectangle on the screen (left and top at least 0, no
// larger than the screen, moved back inside) and moves the window there; the
// four values hold the fitted rectangle afterwards. A minimized or maximized
// window is left alone and so are the values.
void PlaceForm(QWidget& window, int16_t& left, int16_t& top, int16_t& width, int16_t& height);

// The window's outer rectangle (frame included) in twips, as PlaceForm and
// the stored window positions use it.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
TwipsRect WindowRectTwips(const QWidget& window);

// Gives the window and every control the system's user-interface font face,
// keeping each control's size, bold and italic; sizes are then raised to the
// smallest the user's locale reads well (SystemFontSize).
void ApplySystemFont(QWidget& window);

// The user's locale as a language identifier (1041 Japanese, 2052 Chinese
// simplified ...), 1033 where no identifier is known.
int32_t UserDefaultLocaleId();

// Clicks the button when the event loop next runs, as a click the window
// system delivers. Returns 1, or -1 when there is no button to post to.
int32_t PostControlClick(QAbstractButton* control);

} // namespace zel

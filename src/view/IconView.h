// Draws one icon of the shown slide in its own child window of the host: a
// name band, and one line per value in the colour of the value's tolerance
// status with the symbol and type pictures and the value's text. It sizes
// and places the window from the icon, and repaints only when the icon changed.
// The slide view may have icons drawn larger: the window then grows by the
// view's icon factor and everything in it is painted scaled, in one place.
#pragma once

#include "controls/PictureBox.h"
#include "view/SlideGeometry.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <string>

class QPainter;

namespace zel {

class Icon;
class SlideView;

class IconView {
public:
    IconView() = default;
    IconView(const IconView&) = delete;
    IconView& operator=(const IconView&) = delete;

    // Styles, sizes, places and shows the window. Throws zel::Error 91 when
    // there is no window (the owner had none free); nothing is shown then.
    void Initialize(SlideView& slideView, const zel::Icon& icon, PictureBox* window);
    // Unloads the window (hides it when it is array element 0) and drops the references.
    void Terminate();

    PictureBox* View() const { return m_window; }
    // The window's control index.
    int16_t Index() const;
    const zel::Icon& Icon() const { return *m_icon; }
    const std::string& Name() const;

    // Asks the slide view to draw this icon's leader on the host, when the icon has one.
    void PaintTagLine(QPainter& host) const;
    // Paints the window; `painter` draws on it.
    void Paint(QPainter& painter);
    // A press is passed to the slide view's SignalIcon; moves and releases do nothing.
    void MouseDown(int16_t button, int16_t shift, int32_t x, int32_t y);
    void MouseMove(int16_t, int16_t, int32_t, int32_t) {}
    void MouseUp(int16_t, int16_t, int32_t, int32_t) {}

    // Moves the window to the icon's position on the host, at the slide
    // view's icon factor.
    void Reposition();
    // The window at the icon's stored position and size (factor 1), in pixels.
    geometry::IconBox StoredBox() const;
    // Repaints the window only if the icon's Version moved since the last paint.
    void TestRepaint();
    void ForceRepaint();

    // The icon's Version at the last paint; -1 before the first.
    int32_t PaintedVersion() const { return m_paintedVersion; }
    // Pixel height of one line of the window at its stored size, at least 16.
    int32_t LineHeight() const { return m_lineHeight; }

    // Fills left..right-1, top..bottom-1 with the colour; a system colour
    // reference fills with the button-face colour.
    static void FillRectangle(QPainter& painter, int32_t color, int32_t left, int32_t top, int32_t right,
                              int32_t bottom);

private:
    void ApplyIconStyle();
    QRect MeasureText(const std::string& text) const;
    void SizeView();

    const zel::Icon* m_icon = nullptr;
    int32_t m_paintedVersion = -1;
    QRect m_nameExtent;  // measured once, when the window gets its font
    int32_t m_lineHeight = 16;
    QSize m_storedSize;  // pixels at factor 1: what Paint lays out; the window may be larger
    SlideView* m_slideView = nullptr;
    QPointer<PictureBox> m_window;  // may be deleted with the host
};

} // namespace zel

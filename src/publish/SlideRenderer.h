// Draws a slide into an image as the monitor's slide area shows it: host,
// icon windows, leaders, picture and slide name, in the monitor's font.
// `zelmon show render` writes these images, and a station publishes them as
// the slide on screen, so both look alike by construction.
#pragma once

#include "view/SlideArea.h"

#include <QImage>

namespace zel {

class Slide;

class SlideRenderer {
public:
    // A slide area of that many pixels.
    SlideRenderer(int width, int height);

    // For the status colours.
    SlideView& View() { return m_area.View(); }

    // The slide as it looks now. The area lets go of the slide afterwards,
    // so the show may change or go once this returns.
    QImage Render(const Slide& slide);
    // The last slide rendered names a picture that could not be read (it was drawn without it).
    bool PictureUnreadable() const { return m_pictureUnreadable; }

private:
    SlideArea m_area;
    bool m_pictureUnreadable = false;
};

} // namespace zel

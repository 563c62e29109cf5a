// The "ZELGraphics.Bitmap" component: a .bmp picture a slide shows at its
// natural pixel size. Loading decodes the whole file once; drawing only
// copies pixels.
#pragma once

#include "platform/ComponentRegistry.h"

#include <QImage>

#include <cstdint>
#include <string>

class QPainter;

namespace zel {

class Bitmap : public Component {
public:
    // Reads the bitmap file `sFile` (Windows separators and any letter case
    // accepted). Throws zel::Error 53 when it does not exist and
    // kInvalidPicture when it is not a bitmap or is truncated; the picture
    // loaded before stays in place then. The device context is not needed
    // to decode and is accepted for the callers' sake.
    void LoadFile(const std::string& sFile, QPainter& dc);
    void LoadFile(const std::string& sFile);

    // Draws the picture with its top-left corner at (x, y) pixels, one
    // bitmap pixel per pixel. Draws nothing when no picture is loaded.
    void Draw(QPainter& dc, int32_t x, int32_t y) const;

    // Size in pixels; 0 before a picture is loaded. A top-down bitmap has a
    // positive height like any other.
    int32_t Width() const { return m_image.width(); }
    int32_t Height() const { return m_image.height(); }

    bool IsLoaded() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace zel

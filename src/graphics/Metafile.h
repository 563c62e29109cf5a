// The "ZELGraphics.Metafile" component: a Windows metafile (WMF, with or
// without the placeable header) or an enhanced metafile (EMF) that a slide
// stretches over a rectangle. The file is read once; each Draw plays its
// records again at the size asked for.
#pragma once

#include "platform/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

class QPainter;

namespace zel {

class Metafile : public Component {
public:
    enum class Format { None, Wmf, Emf };

    Metafile();
    ~Metafile() override;

    // Reads the metafile `sFile` (Windows separators and any letter case
    // accepted). Throws zel::Error 53 when it does not exist and 481 when it
    // holds no metafile; the picture loaded before stays in place then. The
    // device context is not needed to read the file and is accepted for
    // the callers' sake.
    void LoadFile(const std::string& sFile, QPainter& dc);
    void LoadFile(const std::string& sFile);
    // The same from bytes in memory; `name` only goes into the error text.
    void LoadBytes(std::string bytes, const std::string& name);

    // Plays the picture scaled so that its frame fills the rectangle
    // (pixels of the painter). A malformed file draws what comes before the
    // fault. Draws nothing when no picture is loaded.
    void Draw(QPainter& dc, int32_t x, int32_t y, int32_t width, int32_t height) const;

    // The picture's own size in pixels at 96 dots per inch; 0 when none is
    // loaded.
    int32_t Width() const;
    int32_t Height() const;

    Format GetFormat() const;

private:
    struct Picture;
    std::unique_ptr<Picture> m_picture;
};

} // namespace zel

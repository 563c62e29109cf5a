// The arithmetic of the slide view in host units (twips): positions stored in
// thousandths of the slide area or of the picture, the picture rectangle, the
// leader path and the twips-per-pixel factor. Pure functions, no widgets, so
// every rounding rule can be checked on its own.
#pragma once

#include "controls/Twips.h"
#include "document/Slide.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zel {

struct HostPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const HostPoint&) const = default;
};

// The picture rectangle in host units (PW, PH, PL, PT).
struct PictureRect {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    bool operator==(const PictureRect&) const = default;
};

// Which picture component a file name asks for: ".WMF" or ".EMF" anywhere
// after the first character makes a metafile, else ".BMP" a bitmap, else none.
// Letter case does not matter.
enum class PictureKind { None, Metafile, Bitmap };
PictureKind PictureKindOf(std::string_view pictureFile);

// The host size: HW, HH in host units.
struct HostSize {
    double width = 0;
    double height = 0;
};

namespace geometry {

// Thousandths of the host to host units.
HostPoint VirtualHostToHost(int32_t x, int32_t y, HostSize host);
// Thousandths of the picture rectangle to host units.
HostPoint PictureToHost(int32_t x, int32_t y, const PictureRect& picture);

// The whole host: no slide shown.
PictureRect WholeHost(HostSize host);
// A metafile stretched to w % x h % of the host, placed by l and t in the free space.
PictureRect MetafileRect(const Slide::PicturePosition& position, HostSize host);
// A bitmap at its size in pixels, placed by l and t in the free space.
PictureRect BitmapRect(const Slide::PicturePosition& position, HostSize host, int32_t widthPixels,
                       int32_t heightPixels, TwipsPerPixel tpp);
// No picture object: the rectangle the percentages describe, so leaders keep a place.
PictureRect PercentRect(const Slide::PicturePosition& position, HostSize host);

// A leader from the icon centre to its target; when bent, two legs meet at `bend`.
struct TagLinePath {
    HostPoint from;
    HostPoint bend;
    HostPoint to;
    bool bent = false;
};
// bendPercent <= 0 gives one straight line; vertical: the first leg is vertical.
TagLinePath TagLine(HostPoint iconCentre, HostPoint target, int16_t bendPercent, bool vertical);

// How many times larger the slide is shown than it was laid out. The
// slide's picture position says what share of the slide area the picture
// was meant to fill, and the picture's own size (host units) how large that
// share was: the zoom is the percentage rectangle over the picture's size,
// the smaller of width and height. 1 when there is no picture size.
double SlideZoom(const Slide::PicturePosition& position, HostSize host, double pictureWidth, double pictureHeight);

// An icon window's rectangle; the icon layout below works in whole pixels,
// so that it is exactly what the windows get.
struct IconBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const IconBox&) const = default;
};

// The icon grown by `scale` from its stored top-left corner, then moved left
// and up by as much as it now sticks out of the area (width x height) beyond
// what it did at its stored size, but never past the area's left or top edge.
// Scale 1 gives the stored box.
IconBox ScaledIconBox(const IconBox& stored, double scale, int32_t areaWidth, int32_t areaHeight);

// The largest scale up to `wanted` (at least 1) at which, with every icon
// placed by ScaledIconBox, no two icons cover a larger share of the smaller
// one than they do at their stored size: icons apart stay apart, and icons
// the layout overlaps overlap no further.
double LargestScaleKeepingOverlap(std::span<const IconBox> stored, double wanted, int32_t areaWidth,
                                  int32_t areaHeight);

} // namespace geometry
} // namespace zel

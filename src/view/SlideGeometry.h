// The arithmetic of the slide view in host units (twips): positions stored in
// thousandths of the slide area or of the picture, the picture rectangle, the
// leader path and the twips-per-pixel factor. Pure functions, no widgets, so
// every rounding rule can be checked on its own.
#pragma once

#include "controls/Twips.h"
#include "document/Slide.h"

#include <cstdint>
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

} // namespace geometry
} // namespace zel

/*
 * Converts slide positions into host units with RoundHalfEven: thousandths of the host or of the
 * picture rectangle, picture rectangles from the slide's percentages, leader paths, and the zoom a
 * picture implies. The icon functions work in whole pixels and grow icons only as far as no pair
 * overlaps more than at stored size. Every function is pure.
 */
#include "view/SlideGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace zel {

PictureKind PictureKindOf(std::string_view pictureFile)
{
    std::string upper(pictureFile);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name that starts with the extension (".bmp") has no file name and is not a picture.
    const auto foundAfterFirst = [&upper](std::string_view extension) {
        // Searching from index 1 skips a leading match, so ".bmp" gives None but "a.bmp" gives
        // Bitmap; a match inside the name, as in "x.bmp.txt", also counts.
        return upper.find(extension, 1) != std::string::npos;
    };
    // Metafile is tested first, so a name holding both ".WMF" and ".BMP" is a metafile.
    if (foundAfterFirst(".WMF") || foundAfterFirst(".EMF"))
        return PictureKind::Metafile;
    if (foundAfterFirst(".BMP"))
        return PictureKind::Bitmap;
    return PictureKind::None;
}

namespace geometry {

HostPoint VirtualHostToHost(int32_t x, int32_t y, HostSize host)
{
    return {RoundHalfEven(x * host.width / 1000), RoundHalfEven(y * host.height / 1000)};
}

HostPoint PictureToHost(int32_t x, int32_t y, const PictureRect& picture)
{
    return {RoundHalfEven(static_cast<double>(picture.width) * x / 1000 + picture.left),
            RoundHalfEven(static_cast<double>(picture.height) * y / 1000 + picture.top)};
}

PictureRect WholeHost(HostSize host)
{
    return {RoundHalfEven(host.width), RoundHalfEven(host.height), 0, 0};
}

namespace {

// l % of the host minus l % of the picture: l = 0 is the left edge, l = 100 the right.
PictureRect PlaceInFreeSpace(const Slide::PicturePosition& position, HostSize host, int32_t width, int32_t height)
{
    // Example: host width 10000, picture width 4000, left 50 gives 5000 - 2000 = 3000, centring
    // the picture in the 6000 of free space.
    return {width, height,
            RoundHalfEven(position.left * host.width / 100 - static_cast<double>(width) * position.left / 100),
            RoundHalfEven(position.top * host.height / 100 - static_cast<double>(height) * position.top / 100)};
}

} // namespace

PictureRect MetafileRect(const Slide::PicturePosition& position, HostSize host)
{
    return PlaceInFreeSpace(position, host, RoundHalfEven(position.width * host.width / 100),
                            RoundHalfEven(position.height * host.height / 100));
}

PictureRect BitmapRect(const Slide::PicturePosition& position, HostSize host, int32_t widthPixels,
                       int32_t heightPixels, TwipsPerPixel tpp)
{
    // Twips per pixel times pixels: 200 pixels at 15 twips per pixel is 3000.
    return PlaceInFreeSpace(position, host, RoundHalfEven(tpp.x * widthPixels),
                            RoundHalfEven(tpp.y * heightPixels));
}

PictureRect PercentRect(const Slide::PicturePosition& position, HostSize host)
{
    return {RoundHalfEven(position.width * host.width / 100), RoundHalfEven(position.height * host.height / 100),
            RoundHalfEven(position.left * host.width / 100), RoundHalfEven(position.top * host.height / 100)};
}

TagLinePath TagLine(HostPoint iconCentre, HostPoint target, int16_t bendPercent, bool vertical)
{
    TagLinePath path{iconCentre, iconCentre, target, false};
    if (bendPercent <= 0)
        return path;
    path.bent = true;
    const auto partWay = [bendPercent](int32_t from, int32_t to) {
        // Moves bendPercent % of the way from `from` to `to`: centre y 1000, target y 3000 and 50
        // % give a bend at 2000.
        return RoundHalfEven(from - static_cast<double>(from - to) * bendPercent / 100);
    };
    if (vertical)
        path.bend = {iconCentre.x, partWay(iconCentre.y, target.y)};
    else
        path.bend = {partWay(iconCentre.x, target.x), iconCentre.y};
    return path;
}

double SlideZoom(const Slide::PicturePosition& position, HostSize host, double pictureWidth, double pictureHeight)
{
    const double shareWidth = position.width * host.width / 100;
    const double shareHeight = position.height * host.height / 100;
    // The negated test also catches NaN, so any missing or degenerate size yields zoom 1.
    if (!(pictureWidth > 0 && pictureHeight > 0 && shareWidth > 0 && shareHeight > 0))
        return 1;
    // The smaller ratio keeps the whole picture within its share: a share of 6000 x 4000 over a
    // picture of 3000 x 4000 gives min(2, 1) = 1.
    return std::min(shareWidth / pictureWidth, shareHeight / pictureHeight);
}

namespace {

// The new left (or top) edge of an icon grown from `size` to `grown`.
int32_t PullBack(int32_t edge, int32_t size, int32_t grown, int32_t area)
{
    // Only overhang beyond what the stored box already had counts: edge 90, size 20, grown 40,
    // area 100 give 130 - max(100, 110) = 20.
    const int32_t excess = edge + grown - std::max(area, edge + size);
    if (excess <= 0)
        return edge;
    // Above, the edge becomes 90 - 20 = 70. The floor is 0, or the stored edge itself when that is
    // already negative.
    return std::max(edge - excess, std::min(edge, 0));
}

// The share of the smaller box that the two boxes have in common.
double SharedPart(const IconBox& a, const IconBox& b)
{
    const double width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const double height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    const double smaller = std::min(static_cast<double>(a.width) * a.height, static_cast<double>(b.width) * b.height);
    if (width <= 0 || height <= 0 || smaller <= 0)
        return 0;
    return width * height / smaller;
}

} // namespace

IconBox ScaledIconBox(const IconBox& stored, double scale, int32_t areaWidth, int32_t areaHeight)
{
    const int32_t width = RoundHalfEven(stored.width * scale);
    const int32_t height = RoundHalfEven(stored.height * scale);
    return {PullBack(stored.left, stored.width, width, areaWidth),
            PullBack(stored.top, stored.height, height, areaHeight), width, height};
}

double LargestScaleKeepingOverlap(std::span<const IconBox> stored, double wanted, int32_t areaWidth,
                                  int32_t areaHeight)
{
    // A wanted scale of 1 or less is returned unchecked.
    if (wanted <= 1)
        return wanted;
    std::vector<IconBox> scaled(stored.size());
    const auto keepsOverlap = [&](double scale) {
        for (size_t i = 0; i < stored.size(); ++i)
            scaled[i] = ScaledIconBox(stored[i], scale, areaWidth, areaHeight);
        for (size_t i = 0; i < stored.size(); ++i) {
            for (size_t j = i + 1; j < stored.size(); ++j) {
                // The 1e-9 allowance keeps floating-point noise in the ratios from rejecting a
                // layout that overlaps exactly as stored.
                if (SharedPart(scaled[i], scaled[j]) > SharedPart(stored[i], stored[j]) + 1e-9)
                    return false;
            }
        }
        return true;
    };
    if (keepsOverlap(wanted))
        return wanted;
    // The shared part grows with the scale, so halving the interval finds
    // the limit; `low` always keeps the overlap (scale 1 does by definition).
    double low = 1;
    double high = wanted;
    // Thirty halvings shrink the interval to (wanted - 1) / 2^30, under 1e-9 for wanted 2.
    for (int step = 0; step < 30; ++step) {
        const double middle = (low + high) / 2;
        (keepsOverlap(middle) ? low : high) = middle;
    }
    // The last scale that passed is returned, not the midpoint, so the result never adds overlap.
    return low;
}

} // namespace geometry
} // namespace zel

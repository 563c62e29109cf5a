#include "view/SlideGeometry.h"

#include <cctype>
#include <cmath>
#include <string>

namespace zel {

PictureKind PictureKindOf(std::string_view pictureFile)
{
    std::string upper(pictureFile);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name that starts with the extension (".bmp") has no file name and is not a picture.
    const auto foundAfterFirst = [&upper](std::string_view extension) {
        return upper.find(extension, 1) != std::string::npos;
    };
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
        return RoundHalfEven(from - static_cast<double>(from - to) * bendPercent / 100);
    };
    if (vertical)
        path.bend = {iconCentre.x, partWay(iconCentre.y, target.y)};
    else
        path.bend = {partWay(iconCentre.x, target.x), iconCentre.y};
    return path;
}

} // namespace geometry
} // namespace zel

// Decoding of device-independent bitmaps (DIBs): the pixel format shared by
// .bmp files and the bitmap records of both metafile formats. Every size is
// checked against the data, so a truncated or lying header gives no image.
#pragma once

#include "graphics/RecordReader.h"

#include <QImage>

#include <string>

namespace zel::detail {

// How the colour table of a DIB is to be read (the metafiles' ColorUsage field).
enum class DibColorUsage : uint32_t { RgbColors = 0, PaletteIndices = 1 };

struct DibOptions {
    DibColorUsage usage = DibColorUsage::RgbColors;
    // 32-bit pixels without an alpha mask normally carry no alpha (a padding
    // byte); an alpha-blending record asks for it to be used.
    bool alphaFromPadding = false;
};

// The largest bitmap accepted, in pixels: a header may claim any size, and a
// compressed one could otherwise make a tiny file allocate gigabytes.
constexpr int64_t kMaxDibPixels = int64_t(1) << 25;

// `info` holds the header, colour masks and colour table; `bits` the pixels.
// Returns a null image when the data is malformed, truncated or too large.
QImage DecodeDib(Bytes info, Bytes bits, const DibOptions& options = {});

// A header directly followed by its colour table and pixels, as metafile
// records carry it.
QImage DecodePackedDib(Bytes packed, const DibOptions& options = {});

// A whole .bmp file (file header, then a DIB). Null image when it is not one
// or when it is truncated.
QImage DecodeBmpFile(Bytes file);

// True when the DIB's rows run bottom to top (a positive height), which is
// how source rectangles of bitmap records count their y coordinate.
bool IsBottomUpDib(Bytes info);

// A monochrome device-dependent bitmap of the old Windows format (one plane,
// one bit per pixel): set bits white, clear bits black. Null image for any
// other format or when the bits are short.
QImage DecodeMonochromeBitmap16(int width, int height, int widthBytes, int planes, int bitsPixel, Bytes bits);

// A whole .bmp file holding the image as 24-bit bottom-up pixels (alpha
// dropped), the form every bitmap reader accepts.
std::string EncodeBmpFile(const QImage& image);

} // namespace zel::detail

// Twips, the host unit of every window size and position (1/1440 inch), and
// their conversion to pixels: twips per pixel = 1440 / the logical DPI.
#pragma once

#include <cmath>
#include <cstdint>

namespace zel {

// Nearest integer, halves to the even neighbour (500.5 gives 500).
inline int32_t RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int32_t>(std::nearbyint(value));
}

// Twips per pixel, horizontally and vertically: 1440 / logical DPI.
struct TwipsPerPixel {
    double x = 15;
    double y = 15;

    static TwipsPerPixel FromDpi(double dpiX, double dpiY) { return {1440.0 / dpiX, 1440.0 / dpiY}; }
};

} // namespace zel

// Colours as documents and settings store them: a 32-bit value with red in
// the low byte, then green, then blue; a negative value (high bit set) names
// a system colour by its index in the low byte, taken here from the
// application's palette.
#pragma once

#include <QColor>

#include <cstdint>

namespace zel {

QColor ToQColor(int32_t color);
// The current button-face colour of the palette.
QColor ButtonFaceColor();

} // namespace zel

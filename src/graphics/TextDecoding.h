// Turning the text bytes of metafile records into Unicode: 8-bit text in the
// code page of the font's character set (the system's code page for the
// default set), UTF-16 text of the enhanced format, and the Symbol font's
// own encoding of Greek letters and signs.
#pragma once

#include "graphics/RecordReader.h"

#include <QString>

#include <vector>

namespace zel::detail {

// 8-bit (or double-byte) text written with a font of character set
// `charset`. With `symbolFont` the bytes are read in the Symbol font's
// encoding instead. Undecodable bytes become U+FFFD.
QString DecodeAnsiText(Bytes bytes, uint8_t charset, bool symbolFont);

// Little-endian UTF-16 text; with `symbolFont` the codes below U+0100 and
// the private-use codes U+F020..U+F0FF map as Symbol bytes do.
QString DecodeUtf16Text(Bytes bytes, bool symbolFont);

// Character advances of 8-bit text given one per byte: for the double-byte
// character sets a character of two bytes gets the sum of both entries, so
// that the list matches the decoded text again.
std::vector<double> AdvancesPerCharacter(Bytes bytes, uint8_t charset, const std::vector<double>& perByte);

} // namespace zel::detail

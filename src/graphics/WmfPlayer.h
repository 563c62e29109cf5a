// Windows metafiles (WMF): the header, with or without the placeable
// header, and playback of the records onto a QPainter, scaled so that the
// picture's frame fills a target rectangle.
#pragma once

#include "graphics/RecordReader.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace zel::detail {

struct WmfInfo {
    // The picture's frame in logical units: the placeable header's bounding
    // box, else the first window origin and extent of the records; empty
    // when the file names neither.
    QRectF frame;
    double unitsPerInch = 0;  // from the placeable header; 0 without one
    size_t firstRecord = 0;
    uint16_t objectCount = 0;
};

// The header of a WMF file; none when the bytes are not one.
std::optional<WmfInfo> ReadWmfInfo(Bytes file);

// Plays the records of `file` onto `painter`, mapping the frame onto
// `target` (painter coordinates). Stops quietly at the end record, at the
// end of the data or at the first record whose size is impossible.
void PlayWmf(Bytes file, const WmfInfo& info, QPainter& painter, const QRectF& target);

// The area the records paint on (clipping applied), with the frame mapped
// onto the unit square; empty when they paint nothing. Without `textInk`
// texts count with their reference points only.
QRectF MeasureWmf(Bytes file, const WmfInfo& info, bool textInk);

} // namespace zel::detail

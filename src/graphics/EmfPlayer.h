// Enhanced metafiles (EMF): the header and playback of the records onto a
// QPainter, scaled so that the picture frame fills a target rectangle.
// EMF+ records (inside comment records) are skipped; the EMF records that
// follow them draw the picture.
#pragma once

#include "graphics/RecordReader.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace zel::detail {

struct EmfInfo {
    QRectF frame;        // in device units of the reference device
    QSizeF frameMm;      // size of the frame in millimetres
    QSizeF pixelsPerMm;  // resolution of the reference device
    uint16_t handles = 0;
};

// The header of an EMF file; none when the bytes are not one.
std::optional<EmfInfo> ReadEmfInfo(Bytes file);

// Plays the records onto `painter`, mapping the frame onto `target`
// (painter coordinates). Stops quietly at the end record, at the end of the
// data or at the first record whose size is impossible.
void PlayEmf(Bytes file, const EmfInfo& info, QPainter& painter, const QRectF& target);

} // namespace zel::detail

// Everything a metafile's SaveDC keeps and RestoreDC brings back: the
// selected objects, colours and modes, the mapping from logical to device
// units, the world transform, the current position and the clipping.
#pragma once

#include "graphics/GdiObjects.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace zel::detail {

namespace gdi {
// Mapping modes.
constexpr int kMmText = 1, kMmLoMetric = 2, kMmHiMetric = 3, kMmLoEnglish = 4, kMmHiEnglish = 5,
              kMmTwips = 6, kMmIsotropic = 7, kMmAnisotropic = 8;
} // namespace gdi

struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = gdi::kOpaque;
    int polyFillMode = gdi::kAlternate;
    int rop2 = gdi::kR2CopyPen;
    uint32_t textAlign = 0;
    double charExtra = 0;
    bool arcClockwise = false;

    int mapMode = gdi::kMmText;
    QPointF windowOrg{0, 0};
    QSizeF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QSizeF viewportExt{1, 1};
    QTransform world;

    QPointF currentPosition;
    // In the painter's device coordinates; none means not clipped.
    std::optional<QPainterPath> clip;

    // Logical (page) to device units for the reference device with the
    // given resolution in pixels per millimetre.
    QTransform PageToDevice(QSizeF pixelsPerMm) const;
};

} // namespace zel::detail

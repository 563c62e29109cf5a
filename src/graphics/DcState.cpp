#include "graphics/DcState.h"

#include <cmath>

namespace zel::detail {

namespace {
double ratio(double viewport, double window)
{
    return window == 0 ? 1.0 : viewport / window;
}
} // namespace

QTransform DcState::PageToDevice(QSizeF pixelsPerMm) const
{
    double sx = 1, sy = 1;
    auto metric = [&](double mmPerUnit) {
        sx = mmPerUnit * pixelsPerMm.width();
        sy = -mmPerUnit * pixelsPerMm.height();  // these modes have y growing upwards
    };
    switch (mapMode) {
    case gdi::kMmLoMetric: metric(0.1); break;
    case gdi::kMmHiMetric: metric(0.01); break;
    case gdi::kMmLoEnglish: metric(0.254); break;
    case gdi::kMmHiEnglish: metric(0.0254); break;
    case gdi::kMmTwips: metric(25.4 / 1440); break;
    case gdi::kMmIsotropic:
    case gdi::kMmAnisotropic:
        sx = ratio(viewportExt.width(), windowExt.width());
        sy = ratio(viewportExt.height(), windowExt.height());
        if (mapMode == gdi::kMmIsotropic) {
            // Same scale both ways: the smaller one wins, each keeps its sign.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default: break;  // MM_TEXT: one unit is one device pixel
    }
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
}

} // namespace zel::detail

#include "publish/SlideRenderer.h"

#include "document/Slide.h"
#include "view/SlideGeometry.h"

namespace zel {

SlideRenderer::SlideRenderer(int width, int height)
{
    // The monitor's slide area: Arial bold italic, 24 points on every screen but 640 pixels wide.
    PictureBox& host = m_area.Host();
    host.SetFontName("Arial");
    host.SetFontSize(24);
    host.SetFontBold(true);
    host.SetFontItalic(true);
    host.resize(width, height);
}

QImage SlideRenderer::Render(const Slide& slide)
{
    SlideView& view = m_area.View();
    view.SetSlide(&slide);
    QImage image = m_area.Render();
    m_pictureUnreadable =
        PictureKindOf(slide.PictureFile()) != PictureKind::None && !view.HasMetafile() && !view.HasBitmap();
    view.SetSlide(nullptr);
    return image;
}

} // namespace zel

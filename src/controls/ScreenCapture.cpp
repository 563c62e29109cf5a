/*
 * Captures a widget with grab into an image kept between calls, and writes that image as a BMP
 * through an atomic file write, turning the file system's Error into false.
 */
#include "controls/ScreenCapture.h"

#include "graphics/Dib.h"

#include "platform/Error.h"
#include "platform/FileSystem.h"

#include <QPixmap>

namespace zel {

bool ScreenCapture::CaptureWindow(QWidget* window)
{
    if (!window || window->width() <= 0 || window->height() <= 0)
        return false;
    const QPixmap pixmap = window->grab();
    if (pixmap.isNull())
        return false;
    m_image = pixmap.toImage();
    return !m_image.isNull();
}

bool ScreenCapture::CaptureWindow(WId handle)
{
    // A handle that belongs to no widget of this process gives null, and so false.
    return CaptureWindow(handle ? QWidget::find(handle) : nullptr);
}

bool ScreenCapture::SaveToFile(const std::string& sFile) const
{
    if (m_image.isNull() || sFile.empty())
        return false;
    try {
        zel::fs::WriteFileAtomically(sFile, detail::EncodeBmpFile(m_image));
        return true;
    } catch (const Error&) {
        return false;
    }
}

void RegisterScreenCapture()
{
    ComponentRegistry::Instance().Register(kScreenCaptureProgId, [] { return std::make_shared<ScreenCapture>(); });
}

} // namespace zel

// The "ZELGraphics.ScreenCapture" component: takes the current look of a
// window and writes it as a .bmp file, which the monitor then prints. Both
// steps report success as a Boolean, never by throwing.
#pragma once

#include "platform/ComponentRegistry.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace zel {

inline constexpr const char* kScreenCaptureProgId = "ZELGraphics.ScreenCapture";

class ScreenCapture : public Component {
public:
    // Captures the window (with its children) as it looks now. False when
    // there is no window or it has no area.
    bool CaptureWindow(QWidget* window);
    // The same for a native window handle of this process.
    bool CaptureWindow(WId handle);

    // Writes the last capture as a 24-bit .bmp file, whole or not at all.
    // False when nothing was captured or the file cannot be written.
    bool SaveToFile(const std::string& sFile) const;

    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// Registers "ZELGraphics.ScreenCapture". Calling it again changes nothing.
void RegisterScreenCapture();

} // namespace zel

// Helpers of the view tests: slides built in code, a slide area shown on the
// offscreen screen, and pixel probes on what it draws.
#pragma once

#include "document/Slide.h"
#include "platform/Variant.h"
#include "view/SlideArea.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <string>

namespace zeltest {

zel::Icon& AddIcon(zel::Slide& slide, const std::string& name, int32_t left = 100, int32_t top = 100);
zel::Value& AddValue(zel::Icon& icon, int16_t status, zel::Variant current = zel::Variant(0.5));

// Shows the host at this pixel size and lets every pending paint happen.
void ShowArea(zel::SlideArea& area, int width, int height);
void ProcessEvents();

QColor Rgb(int32_t oleColor);
QColor PixelAt(const QImage& image, int x, int y);
using PixelTest = std::function<bool(const QColor&)>;
// Whether any pixel of the rectangle passes the test.
bool Contains(const QImage& image, const QRect& area, const PixelTest& test);
PixelTest Exactly(const QColor& color);
// Within `tolerance` in every channel: text is drawn smoothed.
PixelTest Near(const QColor& color, int tolerance = 48);
PixelTest Dark();
// What the icon window shows now, painted afresh.
QImage Snapshot(const zel::IconView& view);

} // namespace zeltest

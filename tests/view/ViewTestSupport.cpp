/*
 * Helpers that build slides in code, show a slide area at a fixed size, and probe the pixels it
 * paints. Tests add icons and values, show the area, let pending events run and then grab an icon
 * window as an RGB32 image. The image is then checked through PixelTest predicates or compared
 * whole. Graphics components are registered once per run through a Google Test global environment.
 */
#include "ViewTestSupport.h"

#include "graphics/GraphicsComponents.h"
#include "controls/OleColor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

namespace zeltest {

namespace {

// Slides of the view tests may show pictures: the components are registered once per run.
class GraphicsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { zel::RegisterGraphicsComponents(); }
};

// Run at static initialisation, so the environment is set up before any test. Google Test takes
// ownership of the pointer.
[[maybe_unused]] const auto* const kGraphicsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

} // namespace

zel::Icon& AddIcon(zel::Slide& slide, const std::string& name, int32_t left, int32_t top)
{
    zel::Icon& icon = slide.Icons().Add();
    icon.SetName(name);
    icon.SetLeft(left);
    icon.SetTop(top);
    return icon;
}

zel::Value& AddValue(zel::Icon& icon, int16_t status, zel::Variant current)
{
    zel::Value& value = icon.Values().Add();
    // The status is stored through SetTolerance.
    value.SetTolerance(status);
    value.SetCurrentValue(std::move(current));
    return value;
}

void ProcessEvents()
{
    // Each pass handles only the events pending at that moment, so repeated passes also handle
    // events posted by earlier ones.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void ShowArea(zel::SlideArea& area, int width, int height)
{
    area.Host().resize(width, height);
    area.Host().show();
    ProcessEvents();
}

QColor Rgb(int32_t oleColor)
{
    return zel::ToQColor(oleColor);
}

QColor PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).toRgb();
}

bool Contains(const QImage& image, const QRect& area, const PixelTest& test)
{
    // Clipped to the image, so a rectangle lying partly outside is still probed safely. A
    // rectangle lying wholly outside finds nothing and returns false.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (test(PixelAt(image, x, y)))
                return true;
    return false;
}

PixelTest Exactly(const QColor& color)
{
    // Both sides are RGB, because QColor equality also compares the colour spec.
    return [rgb = color.toRgb()](const QColor& pixel) { return pixel == rgb; };
}

PixelTest Near(const QColor& color, int tolerance)
{
    return [rgb = color.toRgb(), tolerance](const QColor& pixel) {
        return std::abs(pixel.red() - rgb.red()) <= tolerance && std::abs(pixel.green() - rgb.green()) <= tolerance &&
               std::abs(pixel.blue() - rgb.blue()) <= tolerance;
    };
}

PixelTest Dark()
{
    // Lightness runs from 0 to 255; anti-aliased edges of dark strokes still pass.
    return [](const QColor& pixel) { return pixel.lightness() < 96; };
}

QImage Snapshot(const zel::IconView& view)
{
    // A single format lets snapshots from different views compare equal with ==.
    return view.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace zeltest

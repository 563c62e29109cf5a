#include "graphics/GraphicsComponents.h"

#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"
#include "graphics/ScreenCapture.h"

namespace zel {

void RegisterGraphicsComponents()
{
    auto& registry = ComponentRegistry::Instance();
    registry.Register("ZELGraphics.Metafile", [] { return std::make_shared<Metafile>(); });
    registry.Register("ZELGraphics.Bitmap", [] { return std::make_shared<Bitmap>(); });
    registry.Register("ZELGraphics.ScreenCapture", [] { return std::make_shared<ScreenCapture>(); });
}

} // namespace zel

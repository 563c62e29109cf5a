/*
 * Registers factories that create a new Metafile or Bitmap on each request under their ProgIDs.
 */
#include "graphics/GraphicsComponents.h"

#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"

namespace zel {

void RegisterGraphicsComponents()
{
    auto& registry = ComponentRegistry::Instance();
    registry.Register(kMetafileProgId, [] { return std::make_shared<Metafile>(); });
    registry.Register(kBitmapProgId, [] { return std::make_shared<Bitmap>(); });
}

} // namespace zel

// The picture components as the slide view reaches them: created by ProgID.
#include "support/TestSupport.h"

#include "graphics/Bitmap.h"
#include "graphics/GraphicsComponents.h"
#include "graphics/Metafile.h"

#include <gtest/gtest.h>

using namespace zeltest;

TEST(GraphicsComponents, AreCreatedByTheirProgIds)
{
    zel::RegisterGraphicsComponents();
    auto& registry = zel::ComponentRegistry::Instance();
    EXPECT_TRUE(registry.CreateAs<zel::Metafile>("ZELGraphics.Metafile"));
    EXPECT_TRUE(registry.CreateAs<zel::Bitmap>("zelgraphics.bitmap"));
}

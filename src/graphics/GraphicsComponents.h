// Registration of the picture components under their ProgIDs, so that the
// slide view and the monitor create them by name.
#pragma once

namespace zel {

// Registers "ZELGraphics.Metafile", "ZELGraphics.Bitmap" and
// "ZELGraphics.ScreenCapture". Calling it again changes nothing.
void RegisterGraphicsComponents();

} // namespace zel

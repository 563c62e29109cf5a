// Registration of the picture components under their ProgIDs, so that the
// slide view and the monitor create them by name.
#pragma once

namespace zel {

inline constexpr const char* kMetafileProgId = "ZELGraphics.Metafile";
inline constexpr const char* kBitmapProgId = "ZELGraphics.Bitmap";

// Registers "ZELGraphics.Metafile" and "ZELGraphics.Bitmap" (the screen
// capture, which needs widgets, registers with the controls). Calling it
// again changes nothing.
void RegisterGraphicsComponents();

} // namespace zel

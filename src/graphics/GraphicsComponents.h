// Registration of the picture components under their ProgIDs, so that the
// slide view and the monitor create them by name.
#pragma once

namespace zel {

inline constexpr const char* kMetafileProgId = "ZELGraphics.Metafile";
inline constexpr const char* kBitmapProgId = "ZELGraphics.Bitmap";
inline constexpr const char* kScreenCaptureProgId = "ZELGraphics.ScreenCapture";

// Registers "ZELGraphics.Metafile", "ZELGraphics.Bitmap" and
// "ZELGraphics.ScreenCapture". Calling it again changes nothing.
void RegisterGraphicsComponents();

} // namespace zel

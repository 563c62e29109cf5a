// The X11 half of FramePlacement: where the X server has a top-level window
// and the frame its window manager declared (_NET_FRAME_EXTENTS), and moving
// the window there directly. Qt keeps its own idea of a window's geometry,
// which a request the window manager dropped leaves wrong.
#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace zel::detail {

struct ServerWindowFrame {
    QRect client;                    // on the root window
    std::optional<QMargins> extents; // none while no window manager frames it
};

// Nullopt when the application does not run on X11 or the window has no
// native window yet.
std::optional<ServerWindowFrame> ServerFrameOf(const QWidget& window);

// Asks for the client rectangle (root coordinates), as the window's own
// configure request; the window manager decides. False off X11.
bool RequestClientRect(const QWidget& window, const QRect& client);

} // namespace zel::detail

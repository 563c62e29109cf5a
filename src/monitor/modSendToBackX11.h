// The X11 half of SendToBottom, kept in its own file so that only it knows the
// X protocol and the rest of the monitor stays free of platform code.
#pragma once

class QWidget;

namespace zel::detail {

// Lowers the top-level window of `window` and activates the next visible,
// titled window of another process below it. Uses the window manager's
// protocol (EWMH) where one runs, plain X requests where none does.
// Returns false, having done nothing, when the application does not run on
// X11 or the window has no native window yet. X errors are ignored.
bool SendToBottomOnX11(QWidget& window);

} // namespace zel::detail

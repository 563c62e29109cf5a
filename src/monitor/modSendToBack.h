// Sends the monitor window behind every other window and hands the focus to
// the next visible, titled window of another application below it: what a
// click on the monitor's title panel does.
#pragma once

class QWidget;

namespace zel {

// Puts the window (or, for a child widget, its top-level window) at the bottom
// of the stacking order without moving or sizing it, and activates the first
// window below it that belongs to another process, has a title and is visible.
// Where the windowing system does not let an application see other windows,
// the window is only lowered. Never throws: a step that fails is skipped.
void SendToBottom(QWidget& window);

} // namespace zel

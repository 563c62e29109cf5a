// What the window that owns a slide view's host offers the view: new icon
// windows on the host, and the notice that an icon was pressed.
#pragma once

namespace zel {

class IconView;
class PictureBox;

class SlideViewOwner {
public:
    virtual ~SlideViewOwner() = default;

    // A new hidden child window of the host for one icon, or nullptr when no window is free.
    virtual PictureBox* CreateIcon() = 0;
    // An icon that was pressed. Owners that do not care keep this default.
    virtual void SignalIcon(IconView& view) { (void)view; }
};

} // namespace zel

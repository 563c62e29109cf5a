// What the monitor window needs of the controller that owns it: the
// window's events (load and unload, resizes and paints of its panels,
// clicks on the header and the toolbar, the user's close), a new icon
// window, and the icon the operator pressed. The window knows its
// controller only through this; the slide area's events go to the slide
// view, which follows them by itself.
#pragma once

#include <string>

class QPainter;

namespace zel {

class Icon;
class PictureBox;

class MonitorWindowOwner {
public:
    virtual ~MonitorWindowOwner() = default;

    virtual void FormLoad() = 0;
    virtual void FormUnload() = 0;
    virtual void FormResize() = 0;
    // The user closed the window: true when the owner hid it instead.
    virtual bool HideMonitor() = 0;

    virtual void MainResize() = 0;
    virtual void TitleResize() = 0;
    virtual void ActiveResize() = 0;
    virtual void ToolbarResize() = 0;
    virtual void TitlePaint(QPainter& painter) = 0;
    virtual void ActivePaint(QPainter& painter) = 0;
    // A click on the title panel or one of its labels.
    virtual void TitleClick() = 0;
    // A click on the active panel or one of its labels.
    virtual void ViewActive() = 0;
    // A toolbar button by its command name ("Previous", "Next", "Jump", ...).
    virtual void ButtonClick(const std::string& sKey) = 0;

    // A new hidden icon window, or nullptr when all are in use.
    virtual PictureBox* CreateIcon() = 0;
    // The operator pressed an icon of the slide on screen.
    virtual void IconPressed(const Icon& icon) = 0;
};

} // namespace zel

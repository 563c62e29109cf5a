// The window system of the commands that show components: whether there is
// a screen, the arguments Qt's application keeps, and the offscreen
// platform's notices, which a run without a screen expects, left out.
#pragma once

#include <QtGlobal>

namespace zelmon {

// DISPLAY, WAYLAND_DISPLAY or a chosen QT_QPA_PLATFORM is set.
bool HasDisplay();

// On a Wayland session with XWayland, and unless the user chose a Qt
// platform, the windows go through X (QT_QPA_PLATFORM=xcb): Wayland lets no
// program place its windows or lower them, as the monitor must. Called
// before the QApplication of a command that shows windows on the screen.
void PreferX11OnWayland();

// argc and argv for QApplication, which keeps references to them for its
// lifetime: the program's name only.
int& QtArgc();
char** QtArgv();

// The offscreen platform says at every raise() and the like that it cannot
// do it; these notices are dropped while the object lives. Other messages pass.
class OffscreenNoticesDropped {
public:
    OffscreenNoticesDropped();
    ~OffscreenNoticesDropped();
    OffscreenNoticesDropped(const OffscreenNoticesDropped&) = delete;
    OffscreenNoticesDropped& operator=(const OffscreenNoticesDropped&) = delete;
};

} // namespace zelmon

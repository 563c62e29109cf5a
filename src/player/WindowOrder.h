// Which component window is in front: the open modal window, else the one
// shown last that is still visible. Kept by watching every window being
// shown, because the window manager's idea of the active window does not
// hold offscreen, nor for a window that sent itself to the back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace zel::player {

class WindowOrder : public QObject {
public:
    // Watches the application's windows for its lifetime.
    WindowOrder();
    ~WindowOrder() override;
    WindowOrder(const WindowOrder&) = delete;
    WindowOrder& operator=(const WindowOrder&) = delete;

    // The window an operator's key or click goes to; null when no component
    // window is shown.
    QWidget* Frontmost() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_shown;  // oldest first
};

} // namespace zel::player

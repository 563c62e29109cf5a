// Places a top-level window so that its outer frame, the window manager's
// decorations included, lands on a rectangle. Before a window manager has
// framed a window its frame is unknown: the rectangle goes to the client
// area first and is corrected when the window is on the screen, framed,
// until the X server has the window where it was asked to be.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;
class QWindow;

namespace zel {

class FramePlacement : public QObject {
    Q_OBJECT
public:
    // Moves and sizes the window so that its frame covers outer (pixels);
    // a window shown later gets the correction when its frame is known.
    static void Place(QWidget& window, const QRect& outer);
    // The window's outer rectangle as last seen on the screen: also right
    // while the window is hidden, when its frame may be gone.
    static QRect OuterRect(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FramePlacement(QWidget& window);
    static FramePlacement* Of(const QWidget& window);
    void Watch();
    // One look at the window on the screen: done, corrected once more, or waiting.
    void Settle();
    void Done(const QRect& outer);
    void Remember();

    QWidget& m_window;
    QWindow* m_watched = nullptr;
    QRect m_target;             // outer rectangle still to be reached; null when reached
    QRect m_lastOuter;          // the frame as last seen while shown
    QElapsedTimer m_shown;      // since the window was first exposed with a placement pending
    QElapsedTimer m_requested;  // since the last correction was asked for
    int m_requests = 0;
    QTimer m_poll;              // looks at the window while a placement is pending
};

} // namespace zel

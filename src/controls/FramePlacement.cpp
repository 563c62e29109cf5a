#include "controls/FramePlacement.h"

#include "controls/WindowFrameX11.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zel {

namespace {

constexpr const char* kObjectName = "zelFramePlacement";
// How long after its first exposure a window may still get a frame: a
// window without one by then has no window manager.
constexpr int kFrameWait = 2000;
// A window manager may drop a request for a window it is still taking over,
// and tell nothing: the request is repeated, a few times, this far apart.
constexpr int kRequestInterval = 150;
constexpr int kMostRequests = 8;
constexpr int kPollInterval = 40;

QRect ClientFor(const QRect& outer, const QMargins& frame)
{
    return QRect(outer.x() + frame.left(), outer.y() + frame.top(),
                 std::max(1, outer.width() - frame.left() - frame.right()),
                 std::max(1, outer.height() - frame.top() - frame.bottom()));
}

} // namespace

FramePlacement::FramePlacement(QWidget& window) : QObject(&window), m_window(window)
{
    setObjectName(QLatin1String(kObjectName));
    m_window.installEventFilter(this);
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &FramePlacement::Settle);
}

FramePlacement* FramePlacement::Of(const QWidget& window)
{
    return window.findChild<FramePlacement*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

void FramePlacement::Place(QWidget& window, const QRect& outer)
{
    FramePlacement* placement = Of(window);
    if (!placement)
        placement = new FramePlacement(window);  // owned by the window
    placement->m_target = outer;
    placement->m_lastOuter = outer;
    placement->m_requests = 0;
    // The frame Qt knows now (none before the first show) is taken off;
    // the rest is corrected once the window is on the screen.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins = frame.contains(inner) ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                              frame.right() - inner.right(),
                                                              frame.bottom() - inner.bottom())
                                                   : QMargins();
    window.setGeometry(ClientFor(outer, margins));
    placement->Watch();
    if (window.isVisible())
        placement->m_poll.start();
}

QRect FramePlacement::OuterRect(const QWidget& window)
{
    const FramePlacement* placement = Of(window);
    if (!placement || placement->m_lastOuter.isNull())
        return window.frameGeometry();
    if (window.isVisible() && placement->m_target.isNull())
        return window.frameGeometry().contains(window.geometry()) ? window.frameGeometry() : placement->m_lastOuter;
    return placement->m_lastOuter;
}

void FramePlacement::Watch()
{
    QWindow* handle = m_window.windowHandle();
    if (handle == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = handle;
    if (m_watched)
        m_watched->installEventFilter(this);
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window) {
        // The native window exists from the first show on.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            Watch();
        else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_target.isNull())
            Remember();
    } else if (watched == m_watched && event->type() == QEvent::Expose && m_watched->isExposed() &&
               !m_target.isNull()) {
        if (!m_shown.isValid())
            m_shown.start();
        m_poll.start();
        Settle();
    }
    return QObject::eventFilter(watched, event);
}

void FramePlacement::Settle()
{
    if (m_target.isNull() || !m_window.isVisible()) {
        m_poll.stop();
        return;
    }
    // The X server's view, not Qt's: Qt takes a request as done when asked.
    const auto server = detail::ServerFrameOf(m_window);
    if (!server) {
        Done(m_window.frameGeometry());  // no X server: nothing frames the window
        return;
    }
    if (!server->extents) {
        if (m_shown.isValid() && m_shown.elapsed() >= kFrameWait)
            Done(server->client);  // no window manager
        return;
    }
    const QRect wanted = ClientFor(m_target, *server->extents);
    if (server->client == wanted) {
        Done(m_target);
        return;
    }
    if (m_requests >= kMostRequests) {
        Done(server->client.marginsAdded(*server->extents));  // the window manager has its own idea
        return;
    }
    if (m_requests == 0 || m_requested.elapsed() >= kRequestInterval) {
        ++m_requests;
        m_requested.start();
        detail::RequestClientRect(m_window, wanted);
    }
}

void FramePlacement::Done(const QRect& outer)
{
    m_target = QRect();
    m_lastOuter = outer;
    m_poll.stop();
}

void FramePlacement::Remember()
{
    // While a window manager reparents the window, Qt's frame is no frame.
    if (m_window.isVisible() && m_window.frameGeometry().contains(m_window.geometry()))
        m_lastOuter = m_window.frameGeometry();
}

} // namespace zel

#include "controls/FramePlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zel {

namespace {

constexpr const char* kObjectName = "zelFramePlacement";

bool Framed(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

} // namespace

FramePlacement::FramePlacement(QWidget& window) : QObject(&window), m_window(window)
{
    setObjectName(QLatin1String(kObjectName));
    m_window.installEventFilter(this);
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
    // The frame known now (none before the first show) is taken off; what
    // is still missing is corrected when the window is shown framed.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const int left = inner.x() - frame.x();
    const int top = inner.y() - frame.y();
    const int right = frame.right() - inner.right();
    const int bottom = frame.bottom() - inner.bottom();
    window.setGeometry(outer.x() + left, outer.y() + top, std::max(1, outer.width() - left - right),
                       std::max(1, outer.height() - top - bottom));
    if (window.isVisible() && Framed(window))
        placement->m_target = QRect();
    placement->Watch();
}

QRect FramePlacement::OuterRect(const QWidget& window)
{
    const FramePlacement* placement = Of(window);
    if (window.isVisible() || !placement || placement->m_lastOuter.isNull())
        return window.frameGeometry();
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
        else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_window.isVisible())
            Remember();
    } else if (watched == m_watched && event->type() == QEvent::Expose && m_watched->isExposed()) {
        Correct();
        Remember();
    }
    return QObject::eventFilter(watched, event);
}

void FramePlacement::Correct()
{
    if (m_target.isNull())
        return;
    const QRect target = m_target;
    // Without a window manager there is no frame, and the first placement holds.
    m_target = QRect();
    if (!Framed(m_window) || m_window.frameGeometry() == target)
        return;
    Place(m_window, target);
}

void FramePlacement::Remember()
{
    // Until the placement is corrected the frame seen is not the one asked for.
    if (m_target.isNull())
        m_lastOuter = m_window.frameGeometry();
}

} // namespace zel

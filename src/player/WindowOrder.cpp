/*
 * Records the order in which top-level windows are shown, using an application-wide event filter,
 * and from that picks the component window in front.
 */
#include "player/WindowOrder.h"

#include "hostjson/ComponentWindows.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace zel::player {

WindowOrder::WindowOrder()
{
    // A filter on the application sees every object's Show event.
    qApp->installEventFilter(this);
}

WindowOrder::~WindowOrder()
{
    qApp->removeEventFilter(this);
}

QWidget* WindowOrder::Frontmost() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Newest first, skipping entries whose widget was destroyed, hidden windows and windows that
    // are not component windows.
    for (auto shown = m_shown.rbegin(); shown != m_shown.rend(); ++shown) {
        if (*shown && (*shown)->isVisible() && hostjson::IsComponentWindow(**shown))
            return *shown;
    }
    // Windows shown before the watch began.
    for (QWidget* window : hostjson::ComponentWindows()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

bool WindowOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            // Destroyed entries and this window's earlier place are dropped, so it moves to the
            // end: [A, B] becomes [B, A] when A is shown again.
            std::erase_if(m_shown, [widget](const QPointer<QWidget>& shown) { return !shown || shown == widget; });
            m_shown.emplace_back(widget);
        }
    }
    // Returning false lets the show event go on as usual.
    return false;
}

} // namespace zel::player

/*
 * Finds a Qt application's top-level windows and their child controls by object name, leaving out
 * unnamed widgets and Qt's own "qt_" helpers. ComponentWindows filters and sorts QApplication's
 * top-level widgets. FindWindow and FindControl search those lists linearly, so the first of
 * several equal names wins.
 */
#include "hostjson/ComponentWindows.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace zel::hostjson {

namespace {

// Qt names the widgets it creates itself "qt_..." (a scroll area's viewport,
// a spin box's line edit): they are no control of a window design.
bool IsDesignName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void CollectControls(const QWidget& parent, std::vector<QWidget*>& controls)
{
    // A walk continues below unnamed children, so a named control inside an unnamed container is
    // still found; a child that is a window is skipped with its whole subtree.
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (IsDesignName(widget->objectName()))
            controls.push_back(widget);
        CollectControls(*widget, controls);
    }
}

} // namespace

bool IsComponentWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           IsDesignName(widget.objectName());
}

std::vector<QWidget*> ComponentWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsComponentWindow(*widget))
            windows.push_back(widget);
    }
    // std::sort is not stable, so windows sharing a name come in no fixed order.
    std::sort(windows.begin(), windows.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    return windows;
}

QWidget* FindWindow(const QString& name)
{
    for (QWidget* window : ComponentWindows()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

std::vector<QWidget*> NamedControls(const QWidget& window)
{
    std::vector<QWidget*> controls;
    CollectControls(window, controls);
    return controls;
}

QWidget* FindControl(const QWidget& window, const QString& name)
{
    for (QWidget* control : NamedControls(window)) {
        if (control->objectName() == name)
            return control;
    }
    return nullptr;
}

void CloseModalWindow(QWidget& modal)
{
    // The guarded pointer turns null once the widget is destroyed, so the check after close()
    // never reaches a deleted widget.
    const QPointer<QWidget> window(&modal);
    window->close();
    // A closeEvent that ignores the close leaves the window visible; hiding it then still ends a
    // modal loop.
    if (window && window->isVisible())
        window->hide();
}

} // namespace zel::hostjson

// The windows a component shows and the controls in them, found by the names
// a person reading the window designs uses: a top-level widget is named after
// its window ("frmMonitor"), each control after the control ("cmdJump", an
// array element "picIconView(3)").
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace zel::hostjson {

// A top-level widget named as a window of a design, not a menu or a tool tip.
bool IsComponentWindow(const QWidget& widget);
// The component's loaded top-level windows (shown or hidden, not menus or
// tool tips, not Qt's own), in name order.
std::vector<QWidget*> ComponentWindows();
// The loaded window of that name; null when there is none.
QWidget* FindWindow(const QString& name);
// The window's named controls in the order of its widget tree, without Qt's
// helper widgets and without the controls of windows it owns.
std::vector<QWidget*> NamedControls(const QWidget& window);
// The named control of the window; null when there is none.
QWidget* FindControl(const QWidget& window, const QString& name);

// Presses the close box of a modal window left open at the end of a run or a
// session; a window that refuses to close is hidden, which ends a dialog's
// loop as well.
void CloseModalWindow(QWidget& modal);

} // namespace zel::hostjson

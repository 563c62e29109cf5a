/*
 * Carries out scenario operator actions on the component's Qt windows. Click and Close pick a
 * window, by name through hostjson or else the frontmost from WindowOrder, and check that the
 * target is reachable before acting. Press sends straight to the frontmost window without that
 * check. Events go out synchronously through sendEvent, and a QPointer keeps the release from
 * reaching a widget that the press deleted.
 */
#include "player/OperatorInput.h"

#include "hostjson/ComponentWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace zel::player {

namespace {

// The modal window in front of this widget, if one blocks it. Windows the
// modal window owns stay reachable (a dialog opened from a dialog).
bool IsBlocked(const QWidget& widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // Comparing with the widget's top-level window lets controls inside the modal window itself
    // pass.
    return modal && modal != widget.window() && !modal->isAncestorOf(&widget);
}

// Hidden covers a hidden window too: a person sees neither.
std::optional<std::string> WhyNotReachable(const QWidget& widget)
{
    // Blocking is tested first, so a hidden control behind a modal window reports "blocked".
    if (IsBlocked(widget))
        return "blocked";
    if (!widget.isVisible())
        return "hidden";
    if (!widget.isEnabled())
        return "disabled";
    return std::nullopt;
}

// The press may take the control away (a slide change unloads icons), so
// the release goes only where the control still is.
void SendMouseClick(QWidget& control)
{
    const QPointer<QWidget> target(&control);
    // The centre is mapped to global coordinates before the press, while the control still exists.
    const QPointF centre = QRectF(control.rect()).center();
    const QPointF global = control.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (target)
        QCoreApplication::sendEvent(target, &release);
}

// A Qt key code with the text its key event carries; keys that type nothing have empty text.
struct QtKey {
    int key;
    QString text;
};

QtKey ToQtKey(const scenario::KeyEvent& key)
{
    using scenario::Key;
    switch (key.key) {
    case Key::PageDown: return {Qt::Key_PageDown, {}};
    case Key::PageUp: return {Qt::Key_PageUp, {}};
    case Key::Left: return {Qt::Key_Left, {}};
    case Key::Right: return {Qt::Key_Right, {}};
    case Key::Space: return {Qt::Key_Space, QStringLiteral(" ")};
    case Key::Escape: return {Qt::Key_Escape, QStringLiteral("\x1b")};
    case Key::Enter: return {Qt::Key_Return, QStringLiteral("\r")};
    case Key::F1: return {Qt::Key_F1, {}};
    // Counts on key.letter being an uppercase 'A'..'Z': 'C' gives Qt::Key_C with the text "c".
    case Key::Letter: return {Qt::Key_A + (key.letter - 'A'), QString(QChar(key.letter)).toLower()};
    }
    return {Qt::Key_unknown, {}};
}

} // namespace

QWidget* OperatorInput::TargetWindow(const std::string& name) const
{
    // An empty name means the frontmost window; a named window is found whether or not it is in
    // front.
    return name.empty() ? m_order.Frontmost() : hostjson::FindWindow(QString::fromStdString(name));
}

std::optional<std::string> OperatorInput::Click(const scenario::ClickEvent& click) const
{
    QWidget* window = TargetWindow(click.window);
    if (!window)
        return "no window";
    QWidget* control = hostjson::FindControl(*window, QString::fromStdString(click.control));
    if (!control)
        return "not found";
    if (auto reason = WhyNotReachable(*control))
        return reason;
    // QAbstractButton::click emits the button's pressed, released and clicked signals without any
    // mouse events.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        SendMouseClick(*control);
    return std::nullopt;
}

std::optional<std::string> OperatorInput::Press(const scenario::KeyEvent& key) const
{
    QWidget* window = m_order.Frontmost();
    if (!window)
        return "no window";
    const QPointer<QWidget> target(window);  // Escape may close a dialog that deletes itself
    const QtKey qtKey = ToQtKey(key);
    // The event goes to the window widget itself, not to whichever child has focus.
    QKeyEvent press(QEvent::KeyPress, qtKey.key, Qt::NoModifier, qtKey.text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey.key, Qt::NoModifier, qtKey.text);
    if (target)
        QCoreApplication::sendEvent(target, &release);
    return std::nullopt;
}

std::optional<std::string> OperatorInput::Close(const scenario::CloseEvent& close) const
{
    QWidget* window = TargetWindow(close.window);
    if (!window)
        return "no window";
    if (auto reason = WhyNotReachable(*window))
        return reason;
    // The window's refusal is not reported: none is returned either way.
    window->close();
    return std::nullopt;
}

} // namespace zel::player

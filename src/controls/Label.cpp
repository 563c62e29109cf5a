/*
 * Keeps the label sized to its text by calling adjustSize after construction and after each
 * caption or font change. A left press followed by a left release inside it emits Click.
 */
#include "controls/Label.h"

#include <QMouseEvent>

namespace zel {

Label::Label(QWidget* parent, Qt::Alignment alignment) : Control<QLabel>(parent)
{
    setAlignment(alignment | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    adjustSize();
}

void Label::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    adjustSize();
}

void Label::SetFontSize(double points)
{
    Control<QLabel>::SetFontSize(points);
    adjustSize();
}

void Label::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    // There is no click when the release falls outside the label or the press was another button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

} // namespace zel

/*
 * Passes the surface's Qt events on as signals. Paint hands out a painter on the box, resize emits
 * Resized, and each mouse event becomes MouseDown, MouseMove or MouseUp with classic button and
 * shift codes and a position in twips. A left press then release inside also emits Click.
 * SetBackColor sets the palette colour the auto-filled background paints with.
 */
#include "controls/PictureBox.h"

#include "controls/OleColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace zel {

namespace {

// The bits add up: left and right held together give 3.
int16_t ButtonCode(Qt::MouseButtons buttons)
{
    int16_t code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers)
{
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

PictureBox::PictureBox(QWidget* parent, int16_t index)
    : Control<QWidget>(parent), m_index(index), m_backColor(static_cast<int32_t>(0x8000000Fu))
{
    setAutoFillBackground(true);
    // The default stored colour 0x8000000F has the high bit set, so ToQColor reads it as system
    // colour 0x0F, the button face.
    SetBackColor(m_backColor);
}

void PictureBox::SetBackColor(int32_t color)
{
    m_backColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    setPalette(palette);
}

QFont PictureBox::TextFont() const
{
    QFont font = this->font();
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void PictureBox::Unload()
{
    // Set first, so PictureBoxArray::Element treats this index as free at once, long before the
    // deferred deletion runs.
    m_unloaded = true;
    hide();
    // The box's own signals only: disconnecting everything would also cut
    // what Qt itself hangs on destroyed() (the accessibility cache drops
    // the box's entry there), and every unloaded box would stay in it.
    for (const auto signal : {&PictureBox::Resized, &PictureBox::Click})
        disconnect(this, signal, nullptr, nullptr);
    for (const auto signal : {&PictureBox::MouseDown, &PictureBox::MouseMove, &PictureBox::MouseUp})
        disconnect(this, signal, nullptr, nullptr);
    disconnect(this, &PictureBox::Paint, nullptr, nullptr);
    deleteLater();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter lives only during this handler, so a slot must not keep it.
    emit Paint(painter);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    emit Resized();
}

void PictureBox::EmitMouse(void (PictureBox::*signal)(int16_t, int16_t, double, double),
                           const QMouseEvent& event, Qt::MouseButtons buttons)
{
    const TwipsPerPixel tpp = Tpp();
    // The pixel position is multiplied by twips per pixel: at 15 twips per pixel, a press at x =
    // 10 reports 150.
    emit(this->*signal)(ButtonCode(buttons), ShiftCode(event.modifiers()), event.position().x() * tpp.x,
                        event.position().y() * tpp.y);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    EmitMouse(&PictureBox::MouseDown, *event, event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    // Press and release report the one button that changed; a move reports every button held.
    EmitMouse(&PictureBox::MouseMove, *event, event->buttons());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    EmitMouse(&PictureBox::MouseUp, *event, event->button());
    if (click)
        emit Click();
}

} // namespace zel

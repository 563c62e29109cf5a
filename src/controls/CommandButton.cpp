/*
 * Implements the design command button: a graphical button paints its stored background colour
 * into its palette, while a standard one only remembers the value.
 */
#include "controls/CommandButton.h"

#include "controls/OleColor.h"

namespace zel {

namespace {

constexpr auto kButtonFace = static_cast<int32_t>(0x8000000Fu);

} // namespace

CommandButton::CommandButton(QWidget* parent, bool graphical)
    : Control<QPushButton>(parent), m_graphical(graphical), m_backColor(kButtonFace)
{
    setFocusPolicy(Qt::TabFocus);
}

void CommandButton::SetBackColor(int32_t color)
{
    m_backColor = color;
    // A standard button keeps the style's face; the colour is still stored for BackColor.
    if (!m_graphical)
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, ToQColor(color));
    // Dark faces keep their text readable.
    palette.setColor(QPalette::ButtonText, ToQColor(color).lightness() < 110 ? Qt::white : Qt::black);
    setPalette(palette);
}

} // namespace zel

// A command button of a window design. A graphical button shows a
// background colour of its own (a stored colour value); a standard one
// keeps the style's face.
#pragma once

#include "controls/Control.h"

#include <QPushButton>
#include <QVariant>

#include <cstdint>

namespace zel {

class CommandButton : public Control<QPushButton> {
    Q_OBJECT
    // The background colour of a graphical button; nothing for a standard one.
    Q_PROPERTY(QVariant BackColor READ BackColorProperty)

public:
    explicit CommandButton(QWidget* parent = nullptr, bool graphical = false);

    bool Graphical() const { return m_graphical; }
    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t color);

private:
    QVariant BackColorProperty() const { return m_graphical ? QVariant(m_backColor) : QVariant(); }

    bool m_graphical;
    int32_t m_backColor;
};

} // namespace zel

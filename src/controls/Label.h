// A label of a window design: its text sizes it (auto-size), its background
// is transparent, and a left press and release on it is a click.
#pragma once

#include "controls/Control.h"

#include <QLabel>

#include <string>

namespace zel {

class Label : public Control<QLabel> {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr, Qt::Alignment alignment = Qt::AlignLeft);

    std::string Caption() const { return text().toStdString(); }
    // Sets the text and sizes the label to it.
    void SetCaption(const std::string& caption);
    void SetFontSize(double points);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace zel

// A line of a window design, drawn from (X1, Y1) to (X2, Y2) in twips of its
// parent in its border colour, one pixel wide. It takes no mouse input.
#pragma once

#include <QColor>
#include <QWidget>

namespace zel {

class LineControl : public QWidget {
    Q_OBJECT

public:
    explicit LineControl(QWidget* parent);

    void SetEnds(double x1, double y1, double x2, double y2);
    void SetBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;  // pixels, relative to the widget
    QPoint m_to;
    QColor m_color = Qt::black;
};

} // namespace zel

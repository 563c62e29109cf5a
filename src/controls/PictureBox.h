// A borderless drawing surface of a window, the kind the slide view paints
// on: the slide area (the host) and each icon window. Its geometry is read
// and set in host units (twips), its colours are stored colour values, and
// its paint, resize and mouse events are passed on as signals, so that the
// window owning it decides where they go.
#pragma once

#include "controls/Control.h"

#include <QWidget>

#include <cstdint>

namespace zel {

class PictureBox : public Control<QWidget> {
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor)

public:
    // `index` is the element's place in a control array; 0 for a single control.
    explicit PictureBox(QWidget* parent = nullptr, int16_t index = 0);

    int16_t Index() const { return m_index; }

    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t color);
    int32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(int32_t color) { m_foreColor = color; }
    // Pen width in pixels for lines drawn on this surface.
    int DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int width) { m_drawWidth = width; }

    // The widget's font with full hinting, so that text advances are whole
    // pixels and measured sizes come out as the layout rules compute them.
    QFont TextFont() const;

    // Synchronous repaint.
    void Refresh() { repaint(); }
    // Takes an array element out of use: hidden and disconnected at once,
    // deleted when control returns to the event loop.
    void Unload();
    bool IsUnloaded() const { return m_unloaded; }

signals:
    void Paint(QPainter& painter);
    void Resized();
    // Button and shift in the classic codes (1 left, 2 right, 4 middle;
    // 1 shift, 2 control, 4 alt); x, y in host units.
    void MouseDown(int16_t button, int16_t shift, double x, double y);
    void MouseMove(int16_t button, int16_t shift, double x, double y);
    void MouseUp(int16_t button, int16_t shift, double x, double y);
    // A left press and release inside the box.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void EmitMouse(void (PictureBox::*signal)(int16_t, int16_t, double, double), const QMouseEvent& event,
                   Qt::MouseButtons buttons);

    int16_t m_index;
    int32_t m_backColor;
    int32_t m_foreColor = 0;
    int m_drawWidth = 1;
    bool m_unloaded = false;
    bool m_pressed = false;
};

} // namespace zel

// A control array of picture boxes inside one parent, as the monitor window
// keeps its icon windows: element 0 exists from the start and stays hidden,
// Load gives the lowest free index up to a maximum, and every element's
// events come out of the array with the element's index.
#pragma once

#include "controls/PictureBox.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace zel {

class PictureBoxArray : public QObject {
    Q_OBJECT

public:
    // Indices run 0..maxIndex; the monitor allows 1000 icon windows besides
    // element 0. A named array names its elements "name(index)".
    explicit PictureBoxArray(QWidget& parent, int16_t maxIndex = 1000, QString name = {});
    ~PictureBoxArray() override;

    // A new hidden element at the lowest free index, or nullptr when every index is in use.
    PictureBox* Load();
    // The element at `index`, or nullptr when none is loaded there.
    PictureBox* Element(int16_t index) const;
    int32_t LoadedCount() const;

signals:
    void Paint(int16_t index, QPainter& painter);
    void MouseDown(int16_t index, int16_t button, int16_t shift, double x, double y);
    void MouseMove(int16_t index, int16_t button, int16_t shift, double x, double y);
    void MouseUp(int16_t index, int16_t button, int16_t shift, double x, double y);

private:
    PictureBox* Create(int16_t index);

    QWidget& m_parent;
    QString m_name;
    std::vector<QPointer<PictureBox>> m_elements;
};

} // namespace zel

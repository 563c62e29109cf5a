/*
 * Keeps a fixed table of guarded pointers, one per index, and creates elements on demand. Element
 * treats a slot as empty when its box was deleted or unloaded, which Load and LoadedCount both
 * rely on. Create forwards each element's signals with its index.
 */
#include "controls/PictureBoxArray.h"

namespace zel {

PictureBoxArray::PictureBoxArray(QWidget& parent, int16_t maxIndex, QString name)
    : m_parent(parent), m_name(std::move(name)), m_elements(static_cast<size_t>(maxIndex) + 1)
{
    // The table has maxIndex + 1 slots, so maxIndex itself is usable; the default gives 1001.
    m_elements[0] = Create(0);
}

PictureBoxArray::~PictureBoxArray() = default;

PictureBox* PictureBoxArray::Element(int16_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_elements.size())
        return nullptr;
    PictureBox* element = m_elements[static_cast<size_t>(index)];
    return element && !element->IsUnloaded() ? element : nullptr;
}

PictureBox* PictureBoxArray::Load()
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const auto index = static_cast<int16_t>(i);
        // An unloaded box's slot is reused: the new box replaces it, and the old one is left to
        // its pending deletion.
        if (!Element(index))
            return m_elements[i] = Create(index);
    }
    return nullptr;
}

int32_t PictureBoxArray::LoadedCount() const
{
    int32_t count = 0;
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (Element(static_cast<int16_t>(i)))
            ++count;
    return count;
}

PictureBox* PictureBoxArray::Create(int16_t index)
{
    auto* element = new PictureBox(&m_parent, index);  // owned by the parent widget
    element->hide();
    if (!m_name.isEmpty())
        element->setObjectName(QStringLiteral("%1(%2)").arg(m_name).arg(index));
    // Click and Resized are not forwarded by the array.
    connect(element, &PictureBox::Paint, this, [this, index](QPainter& painter) { emit Paint(index, painter); });
    connect(element, &PictureBox::MouseDown, this,
            [this, index](int16_t b, int16_t s, double x, double y) { emit MouseDown(index, b, s, x, y); });
    connect(element, &PictureBox::MouseMove, this,
            [this, index](int16_t b, int16_t s, double x, double y) { emit MouseMove(index, b, s, x, y); });
    connect(element, &PictureBox::MouseUp, this,
            [this, index](int16_t b, int16_t s, double x, double y) { emit MouseUp(index, b, s, x, y); });
    return element;
}

} // namespace zel

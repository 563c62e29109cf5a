/*
 * Builds the stock drawing objects once and hands them out by index, reads the font fields that
 * both record formats share, and keeps a metafile's own objects by slot. The table is a vector of
 * variants in which std::monostate marks a free slot. AddAtFreeSlot fills the lowest free slot,
 * Put overwrites a named slot, Get returns null for an empty or out-of-range slot, and Remove
 * empties a slot again. Every index outside the table is ignored.
 */
#include "graphics/GdiObjects.h"

#include <array>

namespace zel::detail {

namespace {

Brush solidBrush(int grey)
{
    Brush brush;
    brush.color = QColor(grey, grey, grey);
    return brush;
}

Pen solidPen(QColor color, uint32_t style = gdi::kPsSolid)
{
    Pen pen;
    pen.color = color;
    pen.style = style;
    return pen;
}

Font stockFont(const char* face, int height, bool fixed)
{
    Font font;
    font.face = face;
    font.height = height;
    font.weight = 400;
    font.pitchAndFamily = fixed ? 0x31 : 0x22;  // modern fixed / swiss variable
    return font;
}

const std::array<GdiObject, 20>& stockObjects()
{
    // The lambda runs only once, on the first call, and its result lives for the rest of the
    // program. Slot 9 is never assigned and stays std::monostate, so StockObject(9) returns null.
    static const std::array<GdiObject, 20> objects = [] {
        std::array<GdiObject, 20> o{};
        o[0] = solidBrush(255);
        o[1] = solidBrush(192);
        o[2] = solidBrush(128);
        o[3] = solidBrush(64);
        o[4] = solidBrush(0);
        Brush none;
        none.style = gdi::kBsNull;
        o[5] = none;
        o[6] = solidPen(Qt::white);
        o[7] = solidPen(Qt::black);
        o[8] = solidPen(Qt::black, gdi::kPsNull);
        o[10] = stockFont("Courier New", 12, true);
        o[11] = stockFont("Courier New", 12, true);
        o[12] = stockFont("Arial", 12, false);
        o[13] = stockFont("Arial", 16, false);
        o[14] = stockFont("Arial", 16, false);
        o[15] = Palette{};
        o[16] = stockFont("Courier New", 16, true);
        // A negative height asks for that character height. The other stock fonts give a positive
        // cell height.
        o[17] = stockFont("Arial", -11, false);
        o[18] = solidBrush(255);   // DC brush: white by default
        o[19] = solidPen(Qt::black);  // DC pen
        return o;
    }();
    return objects;
}

} // namespace

Font ReadFontFields(RecordReader& in, bool wideIntegers)
{
    // 16-bit values are sign-extended, so a negative WMF height such as 0xFFF5 becomes -11 and not
    // 65525.
    auto integer = [&] { return wideIntegers ? in.I32() : int32_t(in.I16()); };
    Font font;
    font.height = integer();
    font.width = integer();
    font.escapement = integer();
    // The orientation is read only to step past it, so that the fields after it line up.
    integer();  // orientation
    font.weight = integer();
    font.italic = in.U8() != 0;
    font.underline = in.U8() != 0;
    font.strikeOut = in.U8() != 0;
    font.charset = in.U8();
    in.Skip(3);  // precisions, quality
    font.pitchAndFamily = in.U8();
    return font;
}

// The index must arrive without the EMF 0x80000000 flag. With that bit set, it is at least 20 and
// the call returns null.
const GdiObject* StockObject(uint32_t index)
{
    const auto& objects = stockObjects();
    if (index >= objects.size() || std::holds_alternative<std::monostate>(objects[index]))
        return nullptr;
    return &objects[index];
}

ObjectTable::ObjectTable(size_t capacity) : m_objects(capacity) {}

int ObjectTable::AddAtFreeSlot(GdiObject object)
{
    // The scan starts at slot 0 and takes the lowest free slot. If slots 0 and 2 are filled and
    // slot 1 is free, the object goes into slot 1.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (std::holds_alternative<std::monostate>(m_objects[i])) {
            m_objects[i] = std::move(object);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Any object already in the slot is replaced without a check.
void ObjectTable::Put(uint32_t index, GdiObject object)
{
    if (index < m_objects.size())
        m_objects[index] = std::move(object);
}

const GdiObject* ObjectTable::Get(uint32_t index) const
{
    if (index >= m_objects.size() || std::holds_alternative<std::monostate>(m_objects[index]))
        return nullptr;
    return &m_objects[index];
}

void ObjectTable::Remove(uint32_t index)
{
    if (index < m_objects.size())
        m_objects[index] = std::monostate{};
}

} // namespace zel::detail

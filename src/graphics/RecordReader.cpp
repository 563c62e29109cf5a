/*
 * Reads little-endian values from a byte span through a cursor. Each read first calls ensure. When
 * too few bytes remain, ensure clears the ok flag and moves the cursor to the end, so every later
 * read also returns zero or an empty span.
 */
#include "graphics/RecordReader.h"

#include <cstring>

namespace zel::detail {

bool RecordReader::ensure(size_t n)
{
    if (n > Remaining()) {
        m_ok = false;
        // Without this jump to the end, a U8 could still succeed after a failed U32 that had three
        // bytes left.
        m_position = m_data.size();
        return false;
    }
    return true;
}

uint8_t RecordReader::U8()
{
    if (!ensure(1))
        return 0;
    return m_data[m_position++];
}

uint16_t RecordReader::U16()
{
    if (!ensure(2))
        return 0;
    // The low byte comes first: the bytes 0x34 0x12 give 0x1234.
    const uint16_t value = static_cast<uint16_t>(m_data[m_position] | (m_data[m_position + 1] << 8));
    m_position += 2;
    return value;
}

uint32_t RecordReader::U32()
{
    if (!ensure(4))
        return 0;
    const uint32_t value = static_cast<uint32_t>(m_data[m_position]) |
                           (static_cast<uint32_t>(m_data[m_position + 1]) << 8) |
                           (static_cast<uint32_t>(m_data[m_position + 2]) << 16) |
                           (static_cast<uint32_t>(m_data[m_position + 3]) << 24);
    m_position += 4;
    return value;
}

float RecordReader::F32()
{
    const uint32_t bits = U32();
    float value;
    // memcpy copies the raw bits into a float without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Bytes RecordReader::Take(size_t n)
{
    if (!ensure(n))
        return {};
    const Bytes part = m_data.subspan(m_position, n);
    m_position += n;
    return part;
}

void RecordReader::Seek(size_t position)
{
    // A position equal to the size is allowed and leaves nothing to read.
    if (position > m_data.size()) {
        m_ok = false;
        m_position = m_data.size();
        return;
    }
    m_position = position;
}

Bytes RecordReader::Slice(size_t offset, size_t length) const
{
    // The test is written as length > size - offset so that offset + length cannot overflow.
    if (offset > m_data.size() || length > m_data.size() - offset)
        return {};
    return m_data.subspan(offset, length);
}

} // namespace zel::detail

// Bounds-checked little-endian reading of metafile records and bitmaps.
// A read past the end yields zero and marks the reader as failed, so a caller
// can read a whole record and check Ok() once instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zel::detail {

using Bytes = std::span<const uint8_t>;

class RecordReader {
public:
    RecordReader() = default;
    explicit RecordReader(Bytes data) : m_data(data) {}

    uint8_t U8();
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();

    // The next n bytes; empty and failed when fewer remain.
    Bytes Take(size_t n);
    void Skip(size_t n) { Take(n); }
    // Moves to an absolute position; failed when it lies past the end.
    void Seek(size_t position);

    // The bytes [offset, offset + length) of the whole buffer, or empty when
    // they do not lie inside it (the reader itself is not affected).
    Bytes Slice(size_t offset, size_t length) const;

    size_t Position() const { return m_position; }
    size_t Size() const { return m_data.size(); }
    size_t Remaining() const { return m_data.size() - m_position; }
    bool Ok() const { return m_ok; }
    Bytes Data() const { return m_data; }

private:
    bool ensure(size_t n);

    Bytes m_data;
    size_t m_position = 0;
    bool m_ok = true;
};

} // namespace zel::detail

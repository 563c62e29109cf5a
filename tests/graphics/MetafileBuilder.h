// Small metafiles written byte by byte in the tests, so that each record the
// players support can be checked on its own, and helpers to draw them and
// look at the pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zeltest {

// Little-endian bytes of a record's parameters.
class ParamWriter {
public:
    ParamWriter& U8(uint8_t v) { m_bytes.push_back(char(v)); return *this; }
    ParamWriter& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    ParamWriter& I16(int16_t v) { return U16(uint16_t(v)); }
    ParamWriter& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    ParamWriter& I32(int32_t v) { return U32(uint32_t(v)); }
    ParamWriter& F32(float v);
    ParamWriter& Raw(const std::string& bytes) { m_bytes += bytes; return *this; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A WMF: placeable header (unless `placeable` is false), standard header,
// the records added, and the end record.
class WmfBuilder {
public:
    explicit WmfBuilder(QRect frame, uint16_t unitsPerInch = 96, bool placeable = true);
    WmfBuilder& Record(uint16_t function, std::initializer_list<int16_t> words);
    WmfBuilder& Record(uint16_t function, const std::string& params);
    std::string Bytes() const;

private:
    QRect m_frame;
    uint16_t m_unitsPerInch;
    bool m_placeable;
    std::string m_records;
};

// An EMF whose reference device has 4 pixels per millimetre and whose frame
// covers `bounds` (device pixels), with the records added and the end record.
class EmfBuilder {
public:
    explicit EmfBuilder(QRect bounds);
    EmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> values);
    EmfBuilder& Record(uint32_t type, const std::string& params);
    std::string Bytes() const;

private:
    QRect m_bounds;
    std::string m_records;
    uint32_t m_count = 0;
};

// COLORREF of r, g, b.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// A packed 24-bit bottom-up DIB of the image (header followed by pixels).
std::string PackedDib24(const QImage& image);

// The metafile bytes drawn by a Metafile component into a white image of
// `size`, filling it.
QImage RenderMetafile(const std::string& bytes, QSize size);

// True when the pixel is within `tolerance` of the colour in every channel.
bool IsColor(const QImage& image, int x, int y, QColor expected, int tolerance = 10);
// How many pixels of the area (default: the whole image) have the colour.
int CountColor(const QImage& image, QColor color, QRect area = QRect());

} // namespace zeltest

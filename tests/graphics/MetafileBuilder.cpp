/*
 * Writes small WMF and EMF files byte by byte, packs images as 24-bit DIBs, and draws and inspects
 * the results. ParamWriter produces the little-endian fields. Both builders only append records to
 * a string and add the headers and the end record in Bytes(), so Bytes() can be called at any
 * point and more records added afterwards. RenderMetafile draws the bytes over a white image, and
 * IsColor and CountColor compare its pixels within a per-channel tolerance.
 */
#include "MetafileBuilder.h"

#include "graphics/Metafile.h"

#include <QPainter>

#include <cstdlib>
#include <cstring>

namespace zeltest {

// memcpy moves the float's bit pattern into an integer without a pointer cast, and the bits are
// then written little-endian.
ParamWriter& ParamWriter::F32(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

WmfBuilder::WmfBuilder(QRect frame, uint16_t unitsPerInch, bool placeable)
    : m_frame(frame), m_unitsPerInch(unitsPerInch), m_placeable(placeable)
{
}

WmfBuilder& WmfBuilder::Record(uint16_t function, std::initializer_list<int16_t> words)
{
    ParamWriter params;
    for (int16_t w : words)
        params.I16(w);
    return Record(function, params.Bytes());
}

// WMF record sizes count 16-bit words, so an odd parameter length gets a zero byte. The size is 3
// words (a 2-word size and a 1-word function) plus the parameter words. For example, 8 parameter
// bytes give a size of 7.
WmfBuilder& WmfBuilder::Record(uint16_t function, const std::string& params)
{
    std::string padded = params;
    if (padded.size() % 2)
        padded.push_back('\0');
    ParamWriter record;
    record.U32(uint32_t(3 + padded.size() / 2)).U16(function).Raw(padded);
    m_records += record.Bytes();
    return *this;
}

std::string WmfBuilder::Bytes() const
{
    // The end record (size 3, function 0) is appended here, so it always follows every record
    // added.
    const std::string records = m_records + ParamWriter().U32(3).U16(0).Bytes();
    ParamWriter out;
    if (m_placeable) {
        ParamWriter placeable;
        // The placeable header holds the key, a zero handle, left, top, right and bottom (right =
        // left + width), the units per inch and a zero field: 20 bytes, whose ten 16-bit words are
        // XORed into the checksum appended after them.
        placeable.U32(0x9AC6CDD7).U16(0)
            .I16(int16_t(m_frame.left())).I16(int16_t(m_frame.top()))
            .I16(int16_t(m_frame.left() + m_frame.width())).I16(int16_t(m_frame.top() + m_frame.height()))
            .U16(m_unitsPerInch).U32(0);
        uint16_t checksum = 0;
        for (size_t i = 0; i < 20; i += 2)
            checksum ^= uint16_t(uint8_t(placeable.Bytes()[i]) | (uint8_t(placeable.Bytes()[i + 1]) << 8));
        placeable.U16(checksum);
        out.Raw(placeable.Bytes());
    }
    // The standard header is 18 bytes, and the file size is counted in words over that header and
    // the records. The two values after it, 16 and 64, are fixed rather than derived from the
    // records.
    out.U16(1).U16(9).U16(0x0300).U32(uint32_t((18 + records.size()) / 2)).U16(16).U32(64).U16(0);
    out.Raw(records);
    return out.Bytes();
}

EmfBuilder::EmfBuilder(QRect bounds) : m_bounds(bounds) {}

EmfBuilder& EmfBuilder::Record(uint32_t type, std::initializer_list<int32_t> values)
{
    ParamWriter params;
    for (int32_t v : values)
        params.I32(v);
    return Record(type, params.Bytes());
}

// EMF records are padded to 4 bytes, and the size field includes the 8 bytes of type and size.
// m_count feeds the header's record count.
EmfBuilder& EmfBuilder::Record(uint32_t type, const std::string& params)
{
    std::string padded = params;
    while (padded.size() % 4)
        padded.push_back('\0');
    m_records += ParamWriter().U32(type).U32(uint32_t(8 + padded.size())).Raw(padded).Bytes();
    ++m_count;
    return *this;
}

std::string EmfBuilder::Bytes() const
{
    constexpr int kPixelsPerMm = 4;
    // The end record has type 14, size 20, no palette entries, and its final field repeats the
    // size 20.
    const std::string eof = ParamWriter().U32(14).U32(20).U32(0).U32(16).U32(20).Bytes();
    const uint32_t total = uint32_t(88 + m_records.size() + eof.size());
    const QRect b = m_bounds;
    ParamWriter header;
    // The bounds are inclusive (right(), bottom()), while the frame uses the exclusive edge in
    // hundredths of a millimetre: 100 pixels give 100 * 100 / 4 = 2500. The record count m_count +
    // 2 includes the header and the end record. The reference device is 4000 x 4000 pixels over
    // 1000 x 1000 mm, which gives 4 pixels per millimetre.
    header.U32(1).U32(88)
        .I32(b.left()).I32(b.top()).I32(b.right()).I32(b.bottom())
        // the frame in hundredths of a millimetre
        .I32(b.left() * 100 / kPixelsPerMm).I32(b.top() * 100 / kPixelsPerMm)
        .I32((b.left() + b.width()) * 100 / kPixelsPerMm).I32((b.top() + b.height()) * 100 / kPixelsPerMm)
        .U32(0x464D4520).U32(0x10000).U32(total).U32(m_count + 2).U16(16).U16(0)
        .U32(0).U32(0).U32(0)
        .I32(1000 * kPixelsPerMm).I32(1000 * kPixelsPerMm).I32(1000).I32(1000);
    return header.Bytes() + m_records + eof;
}

std::string PackedDib24(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The row length is rounded up to a multiple of 4: a width of 2 gives 6 bytes, stored as 8.
    const int stride = (rgb.width() * 3 + 3) & ~3;
    ParamWriter dib;
    // A positive height marks the rows as bottom-up, which is why the loop below starts at the
    // last image row. Pixels are stored in blue, green, red order.
    dib.U32(40).I32(rgb.width()).I32(rgb.height()).U16(1).U16(24).U32(0).U32(uint32_t(stride * rgb.height()))
        .U32(0).U32(0).U32(0).U32(0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < rgb.width(); ++x, written += 3) {
            const QRgb p = rgb.pixel(x, y);
            dib.U8(uint8_t(qBlue(p))).U8(uint8_t(qGreen(p))).U8(uint8_t(qRed(p)));
        }
        for (; written < stride; ++written)
            dib.U8(0);
    }
    return dib.Bytes();
}

QImage RenderMetafile(const std::string& bytes, QSize size)
{
    zel::Metafile metafile;
    metafile.LoadBytes(bytes, "test");
    QImage image(size, QImage::Format_RGB32);
    // The white fill makes any pixel the metafile leaves untouched read as white in the tests.
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.Draw(painter, 0, 0, size.width(), size.height());
    // The painter is ended before the image is returned, so all drawing has finished.
    painter.end();
    return image;
}

bool IsColor(const QImage& image, int x, int y, QColor expected, int tolerance)
{
    // Only red, green and blue are compared; each channel may differ by up to the tolerance, which
    // defaults to 10.
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
           std::abs(c.blue() - expected.blue()) <= tolerance;
}

int CountColor(const QImage& image, QColor color, QRect area)
{
    // A default QRect is null, and then the whole image is counted. The loops are inclusive
    // because right() and bottom() are the last pixel rather than one past it.
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsColor(image, x, y, color) ? 1 : 0;
    }
    return count;
}

} // namespace zeltest

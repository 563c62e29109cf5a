/*
 * Decodes Windows device-independent bitmaps into QImage and writes 24-bit BMP files. readHeader
 * turns a 12-byte core header or a 40-byte-or-longer info header into a DibHeader and rejects
 * unsupported sizes, depths and compressions. readColorTable then reads the palette that follows
 * the header, and DecodeDib hands the pixels to the uncompressed, run-length or embedded JPEG/PNG
 * decoder. DecodePackedDib and DecodeBmpFile split one buffer into header-plus-table and pixel
 * bytes before calling DecodeDib. Stored rows run bottom-up unless an info header's height is
 * negative, and the decoders place them so the image's top row comes first.
 */
#include "graphics/Dib.h"

#include <QBuffer>

#include <array>
#include <bit>
#include <optional>
#include <vector>

namespace zel::detail {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

// One channel of a bitfield pixel. shift is the position of the mask's lowest set bit and max the
// largest value of the field. Example: mask 0x03E0 gives shift 5, popcount 5, max 31, so a field
// of 31 extracts as 255 and a field of 16 as 16*255/31 = 131.
struct ColorMask {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit ColorMask(uint32_t m = 0) : mask(m)
    {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        const int width = std::popcount(mask >> shift);
        // A 32-bit-wide field is special-cased because shifting 1u by 32 is undefined.
        max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    }
    int Extract(uint32_t pixel) const
    {
        if (mask == 0 || max == 0)
            return 0;
        // The product is formed in 64 bits, since a field up to 0xFFFFFFFF times 255 overflows 32
        // bits.
        return static_cast<int>(((pixel & mask) >> shift) * 255ull / max);
    }
};

// tableEntrySize is 3 for the core header's three-byte entries, 4 for four-byte entries and 2 when
// the table holds palette indices.
struct DibHeader {
    size_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // always positive; see topDown
    bool topDown = false;
    uint16_t bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    bool hasMasks = false;
    size_t tableOffset = 0;  // where the colour table starts
    size_t tableEntries = 0;
    size_t tableEntrySize = 4;
};

// Returns nullopt for an unknown header size, non-positive or oversized dimensions, an unsupported
// bit count, or run-length compression with the wrong depth. Reads that run past `info` are caught
// by in.Ok().
std::optional<DibHeader> readHeader(Bytes info, const DibOptions& options)
{
    RecordReader in(info);
    DibHeader h;
    h.headerSize = in.U32();
    if (h.headerSize == kCoreHeaderSize) {
        h.width = in.U16();
        h.height = in.U16();
        in.U16();  // planes
        h.bitCount = in.U16();
        h.tableEntrySize = 3;
    } else if (h.headerSize >= kInfoHeaderSize) {
        h.width = in.I32();
        const int32_t height = in.I32();
        h.topDown = height < 0;
        // Negating in 64 bits keeps the most negative int32 height from overflowing.
        h.height = height < 0 ? -int64_t(height) : height;
        in.U16();  // planes
        h.bitCount = in.U16();
        h.compression = in.U32();
        in.Skip(12);  // image size, resolution
        h.colorsUsed = in.U32();
        in.U32();  // colours important
        const bool masksInHeader = h.headerSize >= 52;
        if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields || masksInHeader) {
            // A bare 40-byte header keeps its masks right after itself.
            in.Seek(kInfoHeaderSize);
            // A fourth (alpha) mask is read for alpha bitfields or for headers of 56 bytes or
            // more.
            const int count = (h.compression == kBiAlphaBitfields || h.headerSize >= 56) ? 4 : 3;
            for (int i = 0; i < count; ++i)
                h.masks[i] = in.U32();
            h.hasMasks = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
            if (!h.hasMasks && masksInHeader && h.compression == kBiRgb)
                h.masks = {};  // masks of a BI_RGB header mean nothing
            // Moves the colour table past masks that follow a bare header: 40 bytes with
            // BI_BITFIELDS become 52.
            if (!masksInHeader)
                h.headerSize = kInfoHeaderSize + 4 * count;
        }
    } else {
        return std::nullopt;
    }
    // Both dimensions fit in 32 bits, so their product cannot overflow int64 before the limit
    // check.
    if (!in.Ok() || h.width <= 0 || h.height <= 0 || h.width * h.height > kMaxDibPixels)
        return std::nullopt;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    // Depth 0 is accepted only for embedded JPEG or PNG, whose depth comes from the embedded
    // stream.
    case 0: if (h.compression == kBiJpeg || h.compression == kBiPng) break; return std::nullopt;
    default: return std::nullopt;
    }
    if (h.compression == kBiRle8 && h.bitCount != 8)
        return std::nullopt;
    if (h.compression == kBiRle4 && h.bitCount != 4)
        return std::nullopt;
    h.tableOffset = h.headerSize;
    if (options.usage == DibColorUsage::PaletteIndices)
        h.tableEntrySize = 2;
    if (h.bitCount <= 8 && h.bitCount > 0) {
        const size_t full = size_t(1) << h.bitCount;
        // Example: 4 bits with colorsUsed 0 or 20 gives 16 entries, and colorsUsed 5 gives 5.
        h.tableEntries = (h.colorsUsed == 0 || h.colorsUsed > full) ? full : h.colorsUsed;
    } else {
        // A colour table may precede deeper pixels as a hint; it is skipped.
        h.tableEntries = std::min<size_t>(h.colorsUsed, 256);
    }
    return h;
}

size_t tableBytes(const DibHeader& h) { return h.tableEntries * h.tableEntrySize; }

// Returns an empty table for depths above 8 or of 0. Sets ok to false when the entries run past
// `info`.
std::vector<QRgb> readColorTable(Bytes info, const DibHeader& h, bool& ok)
{
    std::vector<QRgb> table;
    if (h.bitCount > 8 || h.bitCount == 0)
        return table;
    RecordReader in(info);
    in.Seek(h.tableOffset);
    table.reserve(h.tableEntries);
    for (size_t i = 0; i < h.tableEntries; ++i) {
        if (h.tableEntrySize == 2) {
            // Indices into a logical palette the player does not keep:
            // shown as a grey ramp, which keeps shapes recognisable.
            const int level = (in.U16() * 255) / int(std::max<size_t>(h.tableEntries - 1, 1));
            table.push_back(qRgb(level & 0xFF, level & 0xFF, level & 0xFF));
            continue;
        }
        const uint8_t b = in.U8();
        const uint8_t g = in.U8();
        const uint8_t r = in.U8();
        if (h.tableEntrySize == 4)
            in.U8();
        table.push_back(qRgb(r, g, b));
    }
    ok = in.Ok();
    // Pixels may index beyond a short table: those show black, as GDI does.
    table.resize(size_t(1) << h.bitCount, qRgb(0, 0, 0));
    return table;
}

QImage decodeUncompressed(const DibHeader& h, const std::vector<QRgb>& table, Bytes bits,
                          const DibOptions& options)
{
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, and (72+31)/32*4 = 12 bytes.
    const int64_t stride = ((h.width * h.bitCount + 31) / 32) * 4;
    // Requiring the full picture up front lets the row loops read without further bounds checks.
    if (int64_t(bits.size()) < stride * h.height)
        return {};
    std::array<uint32_t, 4> masks = h.masks;
    // Without explicit masks, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8, with alpha in the
    // top byte only when alphaFromPadding is set.
    if (!h.hasMasks) {
        if (h.bitCount == 16)
            masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (h.bitCount == 32)
            masks = {0x00FF0000, 0x0000FF00, 0x000000FF, options.alphaFromPadding ? 0xFF000000u : 0u};
    }
    const ColorMask red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const bool withAlpha = masks[3] != 0 && h.bitCount >= 16;
    QImage image(int(h.width), int(h.height), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* src = bits.data() + row * stride;
        // For a bottom-up bitmap the first stored row becomes the image's last line.
        const int y = int(h.topDown ? row : h.height - 1 - row);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int64_t x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1: out[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // The high nibble holds the left pixel of each pair.
            case 4: out[x] = table[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F]; break;
            case 8: out[x] = table[src[x]]; break;
            case 24: out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 16:
            case 32: {
                uint32_t p = 0;
                if (h.bitCount == 16)
                    p = src[2 * x] | (src[2 * x + 1] << 8);
                else
                    p = src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) | (uint32_t(src[4 * x + 3]) << 24);
                out[x] = qRgba(red.Extract(p), green.Extract(p), blue.Extract(p), withAlpha ? alpha.Extract(p) : 255);
                break;
            }
            }
        }
    }
    return image;
}

// Run-length encoded 4- and 8-bit pixels. Pixels the runs skip stay
// transparent, as they leave the destination untouched on Windows. Returns
// a null image when the data ends before the picture does.
QImage decodeRle(const DibHeader& h, const std::vector<QRgb>& table, Bytes bits)
{
    // Starts fully transparent so that pixels skipped by deltas or early line ends stay
    // see-through.
    QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    const bool four = h.compression == kBiRle4;
    RecordReader in(bits);
    int64_t x = 0, row = 0;
    // Writes only inside the image but always advances x, so runs that pass the row end are
    // dropped rather than wrapped.
    auto put = [&](int index) {
        if (x < h.width && row < h.height) {
            const int y = int(h.topDown ? row : h.height - 1 - row);
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = table[size_t(index)];
        }
        ++x;
    };
    // Decoding ends when the rows are used up or an end-of-bitmap marker appears. A missing
    // end-of-line marker only clips, it does not fail.
    while (row < h.height) {
        const uint8_t count = in.U8();
        const uint8_t value = in.U8();
        if (!in.Ok())
            return {};
        if (count > 0) {
            for (int i = 0; i < count && x < h.width; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++row;
        } else if (value == 1) {   // end of bitmap
            break;
        } else if (value == 2) {   // delta
            // A delta moves right and down by the next two bytes. It does not reset x, unlike
            // end-of-line.
            x += in.U8();
            row += in.U8();
        } else {                   // absolute run, padded to a 16-bit boundary
            // Example: an RLE4 run of 5 pixels takes 3 bytes, padded to 4.
            const size_t bytes = four ? (value + 1) / 2 : value;
            const Bytes run = in.Take(bytes + (bytes & 1));
            if (!in.Ok())
                return {};
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? run[size_t(i / 2)] & 0x0F : run[size_t(i / 2)] >> 4) : run[size_t(i)]);
        }
    }
    return image;
}

// Qt identifies JPEG or PNG from the bytes themselves. The same pixel limit as the other decoders
// applies after loading.
QImage decodeEmbedded(Bytes bits)
{
    QImage image;
    // The size is capped at INT32_MAX because loadFromData takes an int length.
    image.loadFromData(bits.data(), int(std::min<size_t>(bits.size(), INT32_MAX)));
    if (image.isNull() || int64_t(image.width()) * image.height() > kMaxDibPixels)
        return {};
    return image;
}

} // namespace

// `info` holds the header and colour table, and `bits` holds only the pixel data.
QImage DecodeDib(Bytes info, Bytes bits, const DibOptions& options)
{
    const auto header = readHeader(info, options);
    // Confirms the whole colour table lies inside `info` before any entry is read.
    if (!header || info.size() < header->tableOffset + tableBytes(*header))
        return {};
    bool tableOk = true;
    const auto table = readColorTable(info, *header, tableOk);
    if (!tableOk)
        return {};
    switch (header->compression) {
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields:
        // Depth 0 passes readHeader only for embedded formats, so it is refused for plain pixels.
        if (header->bitCount == 0)
            return {};
        return decodeUncompressed(*header, table, bits, options);
    case kBiRle8:
    case kBiRle4:
        return decodeRle(*header, table, bits);
    case kBiJpeg:
    case kBiPng:
        return decodeEmbedded(bits);
    default:
        return {};
    }
}

QImage DecodePackedDib(Bytes packed, const DibOptions& options)
{
    const auto header = readHeader(packed, options);
    if (!header)
        return {};
    // In a packed bitmap the pixels follow the colour table directly, so the buffer is split where
    // the table ends.
    const size_t bitsOffset = header->tableOffset + tableBytes(*header);
    if (bitsOffset > packed.size())
        return {};
    return DecodeDib(packed.first(bitsOffset), packed.subspan(bitsOffset), options);
}

QImage DecodeBmpFile(Bytes file)
{
    constexpr size_t kFileHeaderSize = 14;
    RecordReader in(file);
    if (in.U8() != 'B' || in.U8() != 'M')
        return {};
    in.Skip(8);  // file size (often wrong), reserved
    const uint32_t bitsOffset = in.U32();
    if (!in.Ok())
        return {};
    const Bytes dib = file.subspan(kFileHeaderSize);
    // Default options, so the colour table is read as RGB entries rather than palette indices.
    const auto header = readHeader(dib, {});
    if (!header)
        return {};
    const size_t infoSize = header->tableOffset + tableBytes(*header);
    if (infoSize > dib.size())
        return {};
    // The offset field says where the pixels start; writers that leave it
    // zero mean "right after the colour table".
    const size_t start = (bitsOffset >= kFileHeaderSize + infoSize && bitsOffset <= file.size())
                             ? bitsOffset - kFileHeaderSize
                             : infoSize;
    return DecodeDib(dib.first(infoSize), dib.subspan(start));
}

// A core header is always bottom-up. Otherwise the sign of the height field at offset 8 decides,
// and a height of 0 counts as not bottom-up.
bool IsBottomUpDib(Bytes info)
{
    RecordReader in(info);
    if (in.U32() == kCoreHeaderSize)
        return true;
    in.U32();
    return in.I32() > 0;
}

// A single-plane 1-bit bitmap with rows widthBytes apart, stored top row first. Set bits become
// white and clear bits black, with the most significant bit leftmost.
QImage DecodeMonochromeBitmap16(int width, int height, int widthBytes, int planes, int bitsPixel, Bytes bits)
{
    if (planes != 1 || bitsPixel != 1 || width <= 0 || height <= 0 || widthBytes * 8 < width ||
        int64_t(width) * height > kMaxDibPixels || int64_t(bits.size()) < int64_t(widthBytes) * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits.data() + size_t(y) * size_t(widthBytes);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

// Always writes 24-bit BI_RGB, bottom-up, with blue, green and red bytes per pixel and no colour
// table.
std::string EncodeBmpFile(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = uint32_t(rgb.width()), height = uint32_t(rgb.height());
    // Rows are padded to 4 bytes: width 5 needs 15 bytes and is padded to 16.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t headerBytes = 14 + kInfoHeaderSize;
    std::string out;
    out.reserve(headerBytes + size_t(stride) * height);
    auto u16 = [&](uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char((v >> 8) & 0xFF)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out += "BM";
    u32(headerBytes + stride * height);
    u32(0);
    // Pixels start right after the 14-byte file header and the 40-byte info header, since there is
    // no colour table.
    u32(headerBytes);
    u32(kInfoHeaderSize);
    u32(width);
    u32(height);
    u16(1);   // planes
    u16(24);  // bits per pixel
    u32(kBiRgb);
    u32(stride * height);
    u32(3780);  // 96 dpi in pixels per metre
    u32(3780);
    u32(0);
    u32(0);
    // The height is written positive, which means bottom-up, so the image's last line is written
    // first.
    for (int y = int(height) - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (uint32_t x = 0; x < width; ++x) {
            out.push_back(char(qBlue(row[x])));
            out.push_back(char(qGreen(row[x])));
            out.push_back(char(qRed(row[x])));
        }
        out.append(stride - width * 3, '\0');
    }
    return out;
}

} // namespace zel::detail

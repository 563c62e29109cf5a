// The bitmap component and the DIB reader behind it: every kind of .bmp in
// the shared test data, files the tests write, and truncated files.
#include "MetafileBuilder.h"
#include "support/TestSupport.h"

#include "graphics/Bitmap.h"
#include "graphics/Dib.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zeltest;
using zel::detail::Bytes;

namespace {

Bytes bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int32_t loadError(const std::filesystem::path& file)
{
    zel::Bitmap bitmap;
    try {
        bitmap.LoadFile(file.string());
    } catch (const zel::Error& error) {
        return error.Number();
    }
    return 0;
}

// A 4 x 2 bitmap file: header, `bits` bits per pixel, the colour table and
// the pixel rows as given.
std::string bmpFile(int bits, uint32_t compression, int32_t height, const std::string& table, const std::string& pixels)
{
    ParamWriter info;
    const uint32_t colors = bits <= 8 ? uint32_t(table.size() / 4) : 0;
    info.U32(40).I32(4).I32(height).U16(1).U16(uint16_t(bits)).U32(compression).U32(uint32_t(pixels.size()))
        .U32(0).U32(0).U32(colors).U32(0);
    const uint32_t offset = uint32_t(14 + 40 + table.size());
    return ParamWriter().U8('B').U8('M').U32(uint32_t(offset + pixels.size())).U32(0).U32(offset)
               .Raw(info.Bytes()).Raw(table).Raw(pixels).Bytes();
}

// Index 0 blue, index 1 red.
const std::string kRedBlueTable = ParamWriter().U32(0x000000FF).U32(0x00FF0000).Bytes();

} // namespace

// The shared files hold one 127 x 64 picture in every format: files with
// the same pixels in another encoding decode to the same image, deeper
// formats to nearly the same colours.
TEST(Bitmap, EverySharedFormatLoadsToTheSamePicture)
{
    ZEL_REQUIRE_SHARED_TESTDATA();
    const auto folder = SharedTestData() / "bmp";
    auto load = [&](const char* name) {
        zel::Bitmap bitmap;
        bitmap.LoadFile((folder / name).string());
        EXPECT_EQ(bitmap.Width(), 127) << name;
        EXPECT_EQ(bitmap.Height(), 64) << name;
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    };
    load("pal1.bmp");
    EXPECT_EQ(load("pal4rle.bmp"), load("pal4.bmp"));
    EXPECT_EQ(load("pal8rle.bmp"), load("pal8.bmp"));
    EXPECT_EQ(load("pal8topdown.bmp"), load("pal8.bmp"));
    const QImage reference = load("rgb24.bmp");
    for (const char* name : {"rgb16-565.bmp", "rgb32.bmp"}) {
        const QImage image = load(name);
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 127; ++x) {
                const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 8) << name;  // 5 and 6 bits a channel in the 16-bit file
    }
}

TEST(Bitmap, RowOrderFollowsTheSignOfTheHeight)
{
    // Two rows: first stored row all red (index 1), second all blue (index 0).
    const std::string rows = std::string("\x11\x11\0\0", 4) + std::string("\0\0\0\0", 4);
    const QImage bottomUp = zel::detail::DecodeBmpFile(bytesOf(bmpFile(4, 0, 2, kRedBlueTable, rows)));
    const QImage topDown = zel::detail::DecodeBmpFile(bytesOf(bmpFile(4, 0, -2, kRedBlueTable, rows)));
    ASSERT_EQ(topDown.height(), 2);  // a top-down bitmap still has a positive height
    EXPECT_EQ(bottomUp.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(topDown.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(Bitmap, RunLengthRunsDeltasAndAbsoluteRunsDecode)
{
    // Row 0: 2 x red, absolute run (blue, red, blue) padded, end of line;
    // row 1: delta of 3 pixels, then 1 x red, end of bitmap.
    const std::string rle("\x02\x01\x00\x03\x00\x01\x00\x00\x00\x00\x00\x02\x03\x00\x01\x01\x00\x01", 18);
    QImage image = zel::detail::DecodeBmpFile(bytesOf(bmpFile(8, 1, 2, kRedBlueTable, rle)));
    ASSERT_FALSE(image.isNull());
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    // bottom-up: stored row 0 is the lower one
    EXPECT_EQ(image.pixel(0, 1), red);
    EXPECT_EQ(image.pixel(1, 1), red);
    EXPECT_EQ(image.pixel(2, 1), blue);
    EXPECT_EQ(image.pixel(3, 1), red);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // skipped by the delta: left untouched
    EXPECT_EQ(image.pixel(3, 0), red);
}

TEST(Bitmap, BitfieldMasksSelectTheChannels)
{
    // 16-bit 5-6-5 pixels: pure red, green, blue, white.
    const std::string masks = ParamWriter().U32(0xF800).U32(0x07E0).U32(0x001F).Bytes();
    const std::string row = ParamWriter().U16(0xF800).U16(0x07E0).U16(0x001F).U16(0xFFFF).Bytes();
    const QImage image = zel::detail::DecodeBmpFile(bytesOf(bmpFile(16, 3, 1, masks, row)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 255, 255));
}

// A file cut anywhere, or whose header claims more than it holds, is
// refused with "invalid picture" rather than drawn as garbage.
TEST(Bitmap, TruncatedOrLyingFilesAreRefused)
{
    TempDir dir;
    const std::string whole = bmpFile(24, 0, 2, "", std::string(24, '\x7F'));
    ASSERT_FALSE(zel::detail::DecodeBmpFile(bytesOf(whole)).isNull());
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_TRUE(zel::detail::DecodeBmpFile(bytesOf(whole.substr(0, length))).isNull()) << length;
    WriteBytes(dir / "cut.bmp", whole.substr(0, whole.size() - 1));
    EXPECT_EQ(loadError(dir / "cut.bmp"), zel::err::kInvalidPicture);
    std::string huge = whole;
    huge[18 + 3] = 0x7F;  // width 2^31: more pixels than the file or any screen holds
    WriteBytes(dir / "huge.bmp", huge);
    EXPECT_EQ(loadError(dir / "huge.bmp"), zel::err::kInvalidPicture);
    const std::string rleWithoutEnd = bmpFile(8, 1, 2, kRedBlueTable, std::string("\x04\x01", 2));
    WriteBytes(dir / "rle.bmp", rleWithoutEnd);
    EXPECT_EQ(loadError(dir / "rle.bmp"), zel::err::kInvalidPicture);
    EXPECT_EQ(loadError(dir / "missing.bmp"), zel::err::kFileNotFound);
}

TEST(Bitmap, DrawsAtItsNaturalSize)
{
    TempDir dir;
    const std::string rows = std::string("\x11\x11\0\0", 4) + std::string("\x11\x11\0\0", 4);
    WriteBytes(dir / "red.bmp", bmpFile(4, 0, 2, kRedBlueTable, rows));
    zel::Bitmap bitmap;
    bitmap.LoadFile((dir.Path() / "RED.BMP").string());
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    bitmap.Draw(painter, 3, 4);
    painter.end();
    EXPECT_EQ(canvas.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 5), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(7, 5), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(3, 6), qRgb(255, 255, 255));
}

// The metafile component on real files other programs wrote, against the
// reference renderings, and on broken input.
#include "MetafileBuilder.h"
#include "support/TestSupport.h"

#include "graphics/Metafile.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

using namespace zeltest;

namespace {

std::vector<std::filesystem::path> sharedMetafiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SharedTestData() / "metafiles")) {
        const auto ext = entry.path().extension();
        if (ext == ".wmf" || ext == ".emf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return count;
}

// The mean of each pixel's 3 x 3 neighbourhood: anti-aliased edges (here)
// and hard edges (in the references) become alike.
QImage blurred(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!image.valid(x + dx, y + dy))
                        continue;
                    const QRgb p = image.pixel(x + dx, y + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            }
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return out;
}

// Share of pixels whose colour, after blurring both images, differs from
// the reference by more than a quarter of the range in any channel.
double differingShare(const QImage& image, const QImage& reference)
{
    const QImage a = blurred(image), b = blurred(reference);
    int differing = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int delta = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
            differing += delta > 64 ? 1 : 0;
        }
    }
    return double(differing) / (b.width() * b.height());
}

} // namespace

TEST(Metafile, EverySharedTestFileDraws)
{
    ZEL_REQUIRE_SHARED_TESTDATA();
    for (const auto& file : sharedMetafiles()) {
        SCOPED_TRACE(file.filename().string());
        zel::Metafile metafile;
        ASSERT_NO_THROW(metafile.LoadFile(file.string()));
        EXPECT_GT(metafile.Width(), 0);
        EXPECT_GT(metafile.Height(), 0);
        const QImage image = RenderMetafile(ReadBytes(file), QSize(metafile.Width(), metafile.Height()));
        // That file paints white polygons on white: nothing to see.
        if (file.filename() != "empty-polygon-close.wmf") {
            EXPECT_GT(inkedPixels(image), image.width() * image.height() / 100);
        }
    }
}

// Rendered at the reference's size (at most 400 pixels) and both blurred by one pixel (edges are
// anti-aliased here, not in the references), at most 3 % of the pixels may
// differ by more than a quarter of the colour range. The small WMF reference
// lies one pixel lower than the drawing's exact place, which alone accounts
// for 2.5 %.
TEST(Metafile, DrawingsMatchTheirReferenceRenderings)
{
    ZEL_REQUIRE_SHARED_TESTDATA();
    for (const char* name : {"drawing.wmf", "drawing.emf"}) {
        SCOPED_TRACE(name);
        const auto folder = SharedTestData() / "metafiles";
        const std::string stem = std::filesystem::path(name).stem().string();
        const std::string kind = std::filesystem::path(name).extension().string().substr(1);
        QImage reference(QString::fromStdString((folder / (stem + "_" + kind + "_ref.png")).string()));
        ASSERT_FALSE(reference.isNull());
        // Large references are compared at a screen-like size.
        if (reference.width() > 400)
            reference = reference.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage image = RenderMetafile(ReadBytes(folder / name), reference.size());
        const double share = differingShare(image, reference.convertToFormat(QImage::Format_RGB32));
        EXPECT_LT(share, 0.03);
        RecordProperty(stem + "_" + kind + "_differing_share", std::to_string(share));
    }
}

TEST(Metafile, LoadFileFailuresAreReportedAndKeepThePreviousPicture)
{
    TempDir dir;
    WriteBytes(dir / "garbage.wmf", std::string(200, 'x'));
    WriteBytes(dir / "Part.WMF", WmfBuilder(QRect(0, 0, 96, 48)).Bytes());
    zel::Metafile metafile;
    // The slide view asks for upper-cased paths; the file is found anyway.
    ASSERT_NO_THROW(metafile.LoadFile((dir.Path() / "PART.WMF").string()));
    EXPECT_EQ(metafile.Width(), 96);
    struct Case { std::string file; int32_t error; };
    const Case cases[] = {{"missing.wmf", zel::err::kFileNotFound}, {"garbage.wmf", zel::err::kInvalidPicture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            metafile.LoadFile((dir.Path() / c.file).string());
            FAIL() << "no error";
        } catch (const zel::Error& error) {
            EXPECT_EQ(error.Number(), c.error);
        }
        EXPECT_EQ(metafile.Width(), 96);
    }
}

TEST(Metafile, ImpossibleRecordSizesEndPlayback)
{
    // A record claiming to be longer than the file, one of size zero, and
    // one claiming 4 GB: drawing stops there, the rectangle before shows.
    for (const uint32_t size : {0x7FFFu, 0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        WmfBuilder wmf(QRect(0, 0, 100, 100));
        wmf.Record(0x02FC, ParamWriter().U16(0).U32(Rgb(0, 0, 0)).U16(0).Bytes()).Record(0x012D, {0});
        wmf.Record(0x041B, {100, 50, 0, 0});
        std::string bytes = wmf.Bytes();
        bytes.insert(bytes.size() - 6, ParamWriter().U32(size).U16(0x041B).I16(100).I16(100).I16(0).I16(50).Bytes());
        const QImage image = RenderMetafile(bytes, QSize(100, 100));
        EXPECT_EQ(image.pixel(25, 50), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(75, 50), qRgb(255, 255, 255));
    }
}

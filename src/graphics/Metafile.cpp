#include "graphics/Metafile.h"

#include "graphics/EmfPlayer.h"
#include "graphics/PictureFile.h"
#include "graphics/WmfPlayer.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <QPainter>

#include <cmath>

namespace zel {

namespace {

const std::string kSource = "Metafile.LoadFile";
constexpr double kScreenDpi = 96;
// A WMF without the placeable header does not say how large its units are:
// small extents are taken as pixels, large ones as twips.
constexpr double kLargestPixelExtent = 2000;
constexpr double kTwipsPerInch = 1440;
const QRectF kUnit(0, 0, 1, 1);
// How far (as a share of the frame) a drawing may stray beyond its frame
// before the frame is taken as wrong.
constexpr double kFrameSlack = 0.02;

detail::Bytes bytesOf(const std::string& data)
{
    return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
}

} // namespace

struct Metafile::Picture {
    std::string bytes;
    Format format = Format::None;
    detail::WmfInfo wmf;
    detail::EmfInfo emf;
    QSizeF naturalSize;  // pixels at 96 dpi
    // The part of the WMF frame (as the unit square) that fills the target.
    QRectF content = kUnit;
};

Metafile::Metafile() = default;
Metafile::~Metafile() = default;

void Metafile::LoadFile(const std::string& sFile, QPainter& /*dc*/)
{
    LoadFile(sFile);
}

void Metafile::LoadFile(const std::string& sFile)
{
    LoadBytes(detail::ReadPictureFile(sFile, kSource), sFile);
}

void Metafile::LoadBytes(std::string bytes, const std::string& name)
{
    auto picture = std::make_unique<Picture>();
    picture->bytes = std::move(bytes);
    const detail::Bytes data = bytesOf(picture->bytes);
    if (const auto emf = detail::ReadEmfInfo(data)) {
        picture->format = Format::Emf;
        picture->emf = *emf;
        picture->naturalSize = emf->frameMm * (kScreenDpi / 25.4);
    } else if (const auto wmf = detail::ReadWmfInfo(data)) {
        picture->format = Format::Wmf;
        picture->wmf = *wmf;
        const bool framed = wmf->frame.width() != 0 && wmf->frame.height() != 0;
        if (!framed)
            picture->wmf.frame = QRectF(0, 0, 1, 1);
        // What the records draw, with the frame as the unit square. A frame
        // that cuts the drawing off is not what Windows shows: it fits the
        // whole drawing then, and so do we.
        const QRectF drawn = detail::MeasureWmf(data, picture->wmf, !framed);
        if (!drawn.isEmpty() && (!framed || !kUnit.adjusted(-kFrameSlack, -kFrameSlack, kFrameSlack, kFrameSlack).contains(drawn)))
            picture->content = drawn;
        const QRectF frame(picture->wmf.frame.topLeft(),
                           QSizeF(picture->wmf.frame.width() * picture->content.width(),
                                  picture->wmf.frame.height() * picture->content.height()));
        double unitsPerInch = picture->wmf.unitsPerInch;
        if (unitsPerInch <= 0) {
            const bool large = std::max(std::abs(frame.width()), std::abs(frame.height())) > kLargestPixelExtent;
            unitsPerInch = large ? kTwipsPerInch : kScreenDpi;
        }
        picture->naturalSize = QSizeF(std::abs(frame.width()), std::abs(frame.height())) * (kScreenDpi / unitsPerInch);
    }
    if (picture->format == Format::None || picture->naturalSize.isEmpty())
        throw Error(err::kInvalidPicture, kSource, "Invalid picture: " + name);
    m_picture = std::move(picture);
}

void Metafile::Draw(QPainter& dc, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (!m_picture || width == 0 || height == 0)
        return;
    const QRectF target(x, y, width, height);
    const detail::Bytes data = bytesOf(m_picture->bytes);
    if (m_picture->format == Format::Emf) {
        detail::PlayEmf(data, m_picture->emf, dc, target);
        return;
    }
    // The frame's rectangle that puts the content onto the target.
    const QRectF& c = m_picture->content;
    const double frameWidth = target.width() / c.width(), frameHeight = target.height() / c.height();
    detail::PlayWmf(data, m_picture->wmf, dc,
                    QRectF(target.x() - c.x() * frameWidth, target.y() - c.y() * frameHeight, frameWidth, frameHeight));
}

int32_t Metafile::Width() const
{
    return m_picture ? int32_t(std::lround(m_picture->naturalSize.width())) : 0;
}

int32_t Metafile::Height() const
{
    return m_picture ? int32_t(std::lround(m_picture->naturalSize.height())) : 0;
}

Metafile::Format Metafile::GetFormat() const
{
    return m_picture ? m_picture->format : Format::None;
}

} // namespace zel

/*
 * Loads a .bmp file for the bitmap component: the file's bytes are read through the picture-file
 * helper and decoded into a QImage. The decoded image replaces the held one only after decoding
 * succeeds. Drawing copies that image unscaled with its corner at a pixel position.
 */
#include "graphics/Bitmap.h"

#include "graphics/Dib.h"
#include "graphics/PictureFile.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <QPainter>

namespace zel {

namespace {
const std::string kSource = "Bitmap.LoadFile";
}

void Bitmap::LoadFile(const std::string& sFile, QPainter& /*dc*/)
{
    LoadFile(sFile);
}

void Bitmap::LoadFile(const std::string& sFile)
{
    const std::string bytes = detail::ReadPictureFile(sFile, kSource);
    QImage image = detail::DecodeBmpFile(
        detail::Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (image.isNull())
        throw Error(err::kInvalidPicture, kSource, "Invalid picture: " + sFile);
    m_image = std::move(image);
}

void Bitmap::Draw(QPainter& dc, int32_t x, int32_t y) const
{
    if (!m_image.isNull())
        dc.drawImage(QPoint(x, y), m_image);
}

} // namespace zel

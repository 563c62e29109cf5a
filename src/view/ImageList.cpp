/*
 * Builds 1-based picture lists from XPM files compiled into this library's resources; Symbols and
 * Types differ only in folder.
 */
#include "view/ImageList.h"

#include <QFile>

// Resources of a static library must be registered by hand.
static void InitImageListResources()
{
    Q_INIT_RESOURCE(imagelists);
}

namespace zel {

ImageList ImageList::FromResources(const QString& folder)
{
    InitImageListResources();
    std::vector<QImage> pictures;
    for (int n = 1;; ++n) {
        // The number is padded to two digits, so picture 3 of "symbols" is
        // ":/imagelists/symbols/03.xpm"; files after a gap in the numbering are never read.
        const QString path = QStringLiteral(":/imagelists/%1/%2.xpm").arg(folder).arg(n, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(path))
            break;
        pictures.emplace_back(path);
    }
    return ImageList(std::move(pictures));
}

ImageList ImageList::Symbols()
{
    return FromResources(QStringLiteral("symbols"));
}

ImageList ImageList::Types()
{
    return FromResources(QStringLiteral("types"));
}

const QImage* ImageList::Picture(int32_t n) const
{
    if (n < 1 || n > Count())
        return nullptr;
    return &m_pictures[static_cast<size_t>(n - 1)];
}

} // namespace zel

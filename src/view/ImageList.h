// A 1-based list of 16 x 16 pictures with a transparent background, as a
// window's image-list controls hold them. The two lists the slide view uses
// are resources of this library: the geometric symbols (imlSymbols, 25) and
// the labels of the kind of report cell a value shows (ilTypes, 16).
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace zel {

class ImageList {
public:
    ImageList() = default;
    explicit ImageList(std::vector<QImage> pictures) : m_pictures(std::move(pictures)) {}

    // Reads a list from numbered resources ":/imagelists/FOLDER/01.xpm" ... in order
    // up to the first one missing.
    static ImageList FromResources(const QString& folder);
    static ImageList Symbols();
    static ImageList Types();

    int32_t Count() const { return static_cast<int32_t>(m_pictures.size()); }
    // Picture n (1-based), or nullptr when the list has none at n.
    const QImage* Picture(int32_t n) const;

private:
    std::vector<QImage> m_pictures;
};

} // namespace zel

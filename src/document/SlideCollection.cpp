#include "document/SlideCollection.h"

#include "platform/modStringRes.h"

namespace zel {

Slide& SlideCollection::Add(std::optional<int32_t> vInsertAfter)
{
    auto slide = std::make_unique<Slide>();
    slide->SetName(GetResString(30127));
    if (!vInsertAfter)
        return Append(std::move(slide));
    if (*vInsertAfter < 1)  // the position must name an existing slide
        ThrowIndexError(*vInsertAfter);
    return InsertAfter(*vInsertAfter, std::move(slide));
}

} // namespace zel

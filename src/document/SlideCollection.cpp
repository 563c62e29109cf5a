#include "document/SlideCollection.h"

#include "platform/modStringRes.h"

namespace zel {

SlideCollection::SlideCollection()
    : OwningCollection("SlideCollection"), m_clock(std::make_unique<detail::BindingClock>())
{
    AttachBinding(m_clock.get());
}

SlideCollection::SlideCollection(const SlideCollection& other)
    : OwningCollection(other), m_clock(std::make_unique<detail::BindingClock>())
{
    AttachBinding(m_clock.get());
}

SlideCollection::SlideCollection(SlideCollection&& other)
    : OwningCollection(std::move(other)), m_clock(std::move(other.m_clock))
{
    // The emptied original stays a show's slides of its own.
    other.m_clock = std::make_unique<detail::BindingClock>();
    other.AttachBinding(other.m_clock.get());
}

// The slides taken over join this collection's clock; the original keeps its own.
SlideCollection& SlideCollection::operator=(SlideCollection&& other) noexcept
{
    OwningCollection::operator=(std::move(other));
    return *this;
}

SlideCollection::~SlideCollection() = default;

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

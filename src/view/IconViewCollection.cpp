/*
 * Keeps a slide view's icon views as owning pointers in slide icon order, addressed from 1. Add
 * initializes each view before storing it. Item and Remove check the position against Count first.
 * Find searches linearly by the control index that each view's window reports.
 */
#include "view/IconViewCollection.h"

#include "platform/Error.h"

#include <algorithm>

namespace zel {

IconView& IconViewCollection::Add(const Icon& icon, PictureBox* window)
{
    auto view = std::make_unique<IconView>();
    // Initialize runs before push_back, so if it throws, the collection is unchanged and the
    // unique_ptr frees the unfinished view.
    view->Initialize(*m_slideView, icon, window);
    m_views.push_back(std::move(view));
    return *m_views.back();
}

IconView& IconViewCollection::Item(int32_t position) const
{
    if (position < 1 || position > Count())
        throw PositionOutOfRange("IconViewCollection.Item", "position", position, Count());
    return *m_views[static_cast<size_t>(position - 1)];
}

IconView* IconViewCollection::Find(int16_t index) const
{
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [index](const auto& view) { return view->Index() == index; });
    return found == m_views.end() ? nullptr : found->get();
}

void IconViewCollection::Remove(int32_t position)
{
    if (position < 1 || position > Count())
        throw PositionOutOfRange("IconViewCollection.Remove", "position", position, Count());
    m_views.erase(m_views.begin() + (position - 1));
}

void IconViewCollection::Remove(const IconView& view)
{
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [&view](const auto& candidate) { return candidate.get() == &view; });
    if (found != m_views.end())
        m_views.erase(found);
}

} // namespace zel

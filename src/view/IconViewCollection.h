// The icon views of one slide view, in the slide's icon order (1-based,
// owning), and the lookup of a view by the control index of its window.
#pragma once

#include "view/IconView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zel {

class IconViewCollection {
public:
    void Initialize(SlideView& slideView) { m_slideView = &slideView; }
    void Terminate() { m_slideView = nullptr; }

    // Creates a view for the icon in that window, initializes it and appends it.
    // Throws what IconView::Initialize throws; the collection is unchanged then.
    IconView& Add(const Icon& icon, PictureBox* window);
    // 1-based; error 9 outside 1..Count.
    IconView& Item(int32_t position) const;
    // The first view whose window has this control index, or nullptr.
    IconView* Find(int16_t index) const;
    // Removes the view at that position (error 9 outside 1..Count) ...
    void Remove(int32_t position);
    // ... or that very view; a view not in the collection is left alone.
    void Remove(const IconView& view);
    int32_t Count() const { return static_cast<int32_t>(m_views.size()); }

    auto begin() const { return m_views.begin(); }
    auto end() const { return m_views.end(); }

private:
    SlideView* m_slideView = nullptr;
    std::vector<std::unique_ptr<IconView>> m_views;
};

} // namespace zel

// Finds the icons of a show bound to a reported feature without walking the
// whole show: icons by feature name and by sequence number, each list in show
// order (slide, then icon). The index rebuilds itself when any binding of its
// show may have changed, which the show counts on its BindingClock.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

namespace zel {

class Icon;
class InspectionData;
class SlideShow;

class FeatureIndex {
public:
    FeatureIndex() = default;
    // A copied show indexes its own icons: the copy starts unbuilt.
    FeatureIndex(const FeatureIndex&) {}
    FeatureIndex& operator=(const FeatureIndex&) = delete;
    FeatureIndex(FeatureIndex&&) = default;
    FeatureIndex& operator=(FeatureIndex&&) = default;

    // Calls update(icon) for each icon of the show that the report matches,
    // in show order, and returns how many there were. The feature's name
    // (S1D) and number (S6A(0)) are read once, and only when some icon is
    // bound that way. When a read fails, the icons a slide-by-slide walk
    // would have updated before meeting the first icon of that kind are
    // updated, then the error is rethrown.
    template <class Update>
    int32_t ForEachMatch(SlideShow& show, InspectionData& core, Update&& update);

private:
    // Icons bound one way, sorted by key: the group (a 32-bit hash of the
    // feature name, or the sequence number) in the high half and the position
    // in show order in the low half. Flat vectors of integers make a rebuild
    // two plain sorts, with no allocation per icon.
    struct Entry {
        uint64_t key;
        Icon* icon;
        uint32_t Ordinal() const { return static_cast<uint32_t>(key); }
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    void Refresh(SlideShow& show);
    // Fills m_matches with the matching icons in show order. A failed read
    // is returned; m_matches then holds the icons before the failure point.
    std::exception_ptr CollectMatches(InspectionData& core);

    uint64_t m_builtAt = UINT64_MAX;  // the show's binding ticks when built
    std::vector<Entry> m_named;
    std::vector<Entry> m_numbered;
    uint32_t m_firstNamed = kNone;  // show-order position of the first icon bound that way
    uint32_t m_firstNumbered = kNone;
    std::vector<Icon*> m_matches;  // reused between reports
};

template <class Update>
int32_t FeatureIndex::ForEachMatch(SlideShow& show, InspectionData& core, Update&& update)
{
    Refresh(show);
    const std::exception_ptr failure = CollectMatches(core);
    for (Icon* icon : m_matches)
        update(*icon);
    if (failure)
        std::rethrow_exception(failure);
    return static_cast<int32_t>(m_matches.size());
}

} // namespace zel

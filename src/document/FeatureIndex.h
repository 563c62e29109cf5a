// Finds the icons of a show bound to a reported feature without walking the
// whole show: icons by feature name and by sequence number, each list in show
// order (slide, then icon). The index rebuilds itself when any binding may
// have changed, which the document records in a process-wide generation.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

class Icon;
class InspectionData;
class SlideShow;

namespace detail {
// Called by everything that can change which feature an icon is bound to:
// the binding setters and every change of a slide or icon collection.
void NoteBindingChange();
uint64_t BindingGeneration();

// A member that reports the moves and the end of its owner (a collection, an
// icon) as a binding change, so that no index keeps an icon that is gone.
struct BindingChangeNotifier {
    BindingChangeNotifier() = default;  // a new owner binds nothing yet
    BindingChangeNotifier(BindingChangeNotifier&&) noexcept { NoteBindingChange(); }
    BindingChangeNotifier& operator=(BindingChangeNotifier&&) noexcept
    {
        NoteBindingChange();
        return *this;
    }
    ~BindingChangeNotifier() { NoteBindingChange(); }
};
}  // namespace detail

class FeatureIndex {
public:
    // Calls update(icon) for each icon of the show that the report matches,
    // in show order, and returns how many there were. The feature's name
    // (S1D) and number (S6A(0)) are read once, and only when some icon is
    // bound that way. When a read fails, the icons a slide-by-slide walk
    // would have updated before meeting the first icon of that kind are
    // updated, then the error is rethrown.
    template <class Update>
    int32_t ForEachMatch(SlideShow& show, InspectionData& core, Update&& update);

private:
    struct Entry {
        Icon* icon;
        uint32_t ordinal;  // position in show order
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    void Refresh(SlideShow& show);
    // Fills m_matches with the matching icons in show order. A failed read
    // is returned; m_matches then holds the icons before the failure point.
    std::exception_ptr CollectMatches(InspectionData& core);

    uint64_t m_builtAt = UINT64_MAX;
    std::unordered_map<std::string, std::vector<Entry>> m_byName;
    std::unordered_map<int32_t, std::vector<Entry>> m_bySequence;
    uint32_t m_firstNamed = kNone;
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

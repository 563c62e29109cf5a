#include "document/FeatureIndex.h"

#include "document/InspectionData.h"
#include "document/SlideShow.h"
#include "document/Evaluation.h"

#include <algorithm>
#include <atomic>

namespace zel {

namespace detail {

namespace {
std::atomic<uint64_t> g_bindingGeneration{0};
}

void NoteBindingChange()
{
    g_bindingGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint64_t BindingGeneration()
{
    return g_bindingGeneration.load(std::memory_order_relaxed);
}

}  // namespace detail

void FeatureIndex::Refresh(SlideShow& show)
{
    const uint64_t generation = detail::BindingGeneration();
    if (generation == m_builtAt)
        return;
    m_byName.clear();
    m_bySequence.clear();
    m_firstNamed = m_firstNumbered = kNone;
    uint32_t ordinal = 0;
    for (Slide& slide : show.Slides()) {
        for (Icon& icon : slide.Icons()) {
            if (icon.IsSequenceNumber()) {
                m_bySequence[icon.SequenceNumber()].push_back({&icon, ordinal});
                m_firstNumbered = std::min(m_firstNumbered, ordinal);
            } else {
                m_byName[icon.FeatureName()].push_back({&icon, ordinal});
                m_firstNamed = std::min(m_firstNamed, ordinal);
            }
            ++ordinal;
        }
    }
    m_builtAt = generation;
}

std::exception_ptr FeatureIndex::CollectMatches(InspectionData& core)
{
    m_matches.clear();
    static const std::vector<Entry> kNoEntries;
    const std::vector<Entry>* named = &kNoEntries;
    const std::vector<Entry>* numbered = &kNoEntries;
    std::exception_ptr failure;
    uint32_t stopAt = kNone;  // a slide-by-slide walk ends at the icon whose read failed

    // Read first for the kind whose first icon comes first, as the walk does.
    const auto readNamed = [&] {
        try {
            const auto found = m_byName.find(ReportedFeatureName(core));
            if (found != m_byName.end())
                named = &found->second;
        } catch (...) {
            failure = std::current_exception();
            stopAt = m_firstNamed;
        }
    };
    const auto readNumbered = [&] {
        try {
            const auto found = m_bySequence.find(core.S6A(0));
            if (found != m_bySequence.end())
                numbered = &found->second;
        } catch (...) {
            failure = std::current_exception();
            stopAt = m_firstNumbered;
        }
    };
    if (m_firstNamed < m_firstNumbered) {
        readNamed();
        if (m_firstNumbered < stopAt)
            readNumbered();
    } else if (m_firstNumbered != kNone) {
        readNumbered();
        if (m_firstNamed < stopAt)
            readNamed();
    }

    // Merge the two show-ordered lists.
    auto a = named->begin();
    auto b = numbered->begin();
    while (true) {
        const uint32_t nextA = a != named->end() ? a->ordinal : kNone;
        const uint32_t nextB = b != numbered->end() ? b->ordinal : kNone;
        const uint32_t next = std::min(nextA, nextB);
        if (next >= stopAt)
            break;
        m_matches.push_back(next == nextA ? (a++)->icon : (b++)->icon);
    }
    return failure;
}

} // namespace zel

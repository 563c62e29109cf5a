/*
 * Finds the icons a report matches using two sorted lists: icons bound by feature name and icons
 * bound by sequence number. Each entry is keyed by its group and its position in show order.
 * Refresh rebuilds both lists only when the show's binding ticks have moved since the last build.
 * CollectMatches then binary-searches the reported group in each list and merges the two ranges
 * back into show order. Refresh must run first, since CollectMatches reads the lists and first
 * positions it fills.
 */
#include "document/FeatureIndex.h"

#include "document/Evaluation.h"
#include "document/InspectionData.h"
#include "document/SlideShow.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

namespace zel {
namespace {

uint32_t NameGroup(std::string_view featureName)
{
    return static_cast<uint32_t>(std::hash<std::string_view>()(featureName));
}

uint32_t NumberGroup(int32_t sequenceNumber)
{
    // A negative number wraps to a large group value, and distinct numbers still give distinct
    // groups.
    return static_cast<uint32_t>(sequenceNumber);
}

uint64_t Key(uint32_t group, uint32_t ordinal)
{
    // The position fills the low half, so sorting leaves the entries of one group in show order.
    return (static_cast<uint64_t>(group) << 32) | ordinal;
}

} // namespace

void FeatureIndex::Refresh(SlideShow& show)
{
    const uint64_t generation = show.Slides().BindingTicks();
    if (generation == m_builtAt)
        return;
    m_named.clear();
    m_numbered.clear();
    m_firstNamed = m_firstNumbered = kNone;
    // One counter runs across both kinds, so positions from the two lists compare directly.
    uint32_t ordinal = 0;
    for (Slide& slide : show.Slides()) {
        for (Icon& icon : slide.Icons()) {
            if (icon.IsSequenceNumber()) {
                m_numbered.push_back({Key(NumberGroup(icon.SequenceNumber()), ordinal), &icon});
                m_firstNumbered = std::min(m_firstNumbered, ordinal);
            } else {
                m_named.push_back({Key(NameGroup(icon.FeatureName()), ordinal), &icon});
                m_firstNamed = std::min(m_firstNamed, ordinal);
            }
            ++ordinal;
        }
    }
    std::sort(m_named.begin(), m_named.end());
    std::sort(m_numbered.begin(), m_numbered.end());
    m_builtAt = generation;
}

std::exception_ptr FeatureIndex::CollectMatches(InspectionData& core)
{
    m_matches.clear();
    const auto inGroup = [](const std::vector<Entry>& entries, uint32_t group) {
        const auto first = std::lower_bound(entries.begin(), entries.end(), Entry{Key(group, 0), nullptr});
        // Ordinals 0 and kNone bracket every position, so the range spans the whole group.
        const auto last = std::upper_bound(first, entries.end(), Entry{Key(group, kNone), nullptr});
        return std::span<const Entry>(first, last);
    };
    std::span<const Entry> named, numbered;
    std::string reportedName;
    std::exception_ptr failure;
    uint32_t stopAt = kNone;  // a slide-by-slide walk ends at the icon whose read failed

    // Read first for the kind whose first icon comes first, as the walk does.
    const auto readNamed = [&] {
        try {
            reportedName = ReportedFeatureName(core);
            named = inGroup(m_named, NameGroup(reportedName));
        } catch (...) {
            failure = std::current_exception();
            stopAt = m_firstNamed;
        }
    };
    const auto readNumbered = [&] {
        try {
            numbered = inGroup(m_numbered, NumberGroup(core.S6A(0)));
        } catch (...) {
            failure = std::current_exception();
            stopAt = m_firstNumbered;
        }
    };
    if (m_firstNamed < m_firstNumbered) {
        readNamed();
        // After a failed first read, stopAt lies before every icon of the other kind, so only a
        // successful first read lets the second run. With no icon of that kind, its first position
        // is kNone and it is not read.
        if (m_firstNumbered < stopAt)
            readNumbered();
    } else if (m_firstNumbered != kNone) {
        readNumbered();
        if (m_firstNamed < stopAt)
            readNamed();
    }

    // Merge the two show-ordered lists; names that only share the hash drop out.
    auto a = named.begin();
    auto b = numbered.begin();
    while (true) {
        while (a != named.end() && a->icon->FeatureName() != reportedName)
            ++a;
        const uint32_t nextA = a != named.end() ? a->Ordinal() : kNone;
        const uint32_t nextB = b != numbered.end() ? b->Ordinal() : kNone;
        const uint32_t next = std::min(nextA, nextB);
        // With both lists exhausted, next is kNone, which is never below stopAt. Example: named
        // icons at 0 and 4 and a numbered one at 2 come out as 0, 2, 4.
        if (next >= stopAt)
            break;
        m_matches.push_back(next == nextA ? (a++)->icon : (b++)->icon);
    }
    return failure;
}

} // namespace zel

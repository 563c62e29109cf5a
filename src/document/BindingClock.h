// How a show learns that an icon may have been rebound: every collection and
// icon of the show reaches the show's clock and counts its changes there, and
// the show's feature index rebuilds when the count moved.
#pragma once

#include <cstdint>

namespace zel {
namespace detail {
// Counts the changes that may rebind icons of one show: the binding setters
// and every change of a slide or icon collection of that show. The show's
// slide collection owns it; an index compares it with the count it was built at.
struct BindingClock {
    uint64_t ticks = 0;
};

// What a collection or an icon holds of the clock of the show it sits in
// (none while it is in no show). A copy sits in no show until it is added to
// one; a move carries the place along; assigning into a place keeps the
// place's show and counts a change there.
class BindingLink {
public:
    BindingLink() = default;
    BindingLink(const BindingLink&) noexcept {}
    BindingLink(BindingLink&& other) noexcept : m_clock(other.m_clock) { other.m_clock = nullptr; }
    BindingLink& operator=(const BindingLink&) = delete;
    BindingLink& operator=(BindingLink&&) noexcept
    {
        Tick();
        return *this;
    }
    ~BindingLink() = default;

    void Attach(BindingClock* clock) { m_clock = clock; }
    BindingClock* Clock() const { return m_clock; }
    void Tick() const
    {
        if (m_clock)
            ++m_clock->ticks;
    }

private:
    BindingClock* m_clock = nullptr;
};
}  // namespace detail
}  // namespace zel

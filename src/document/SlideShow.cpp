/*
 * Resets and releases a show, moves the active slide position within the slides, and chooses the
 * help topic to show.
 */
#include "document/SlideShow.h"

#include <limits>

namespace zel {

bool SlideShow::Initialize()
{
    *this = SlideShow();
    return true;
}

void SlideShow::Terminate()
{
    m_slides.Terminate();
}

void SlideShow::MoveNext()
{
    // The int16 cap stops the position from overflowing on shows with more slides than int16 can
    // hold.
    if (m_currentPosition < m_slides.Count() && m_currentPosition < std::numeric_limits<int16_t>::max())
        ++m_currentPosition;
}

void SlideShow::MovePrevious()
{
    if (m_currentPosition > 1)
        --m_currentPosition;
}

void SlideShow::MoveNextWhere(const std::function<bool(const Slide&)>& matches)
{
    const int32_t count = std::min<int32_t>(m_slides.Count(), std::numeric_limits<int16_t>::max());
    const int32_t active = m_currentPosition;
    auto search = [&](int32_t from, int32_t to) {
        for (int32_t position = from; position <= to; ++position)
            if (matches(m_slides.Item(position))) {
                m_currentPosition = static_cast<int16_t>(position);
                return true;
            }
        return false;
    };
    // Slides after the active one come first, then those before it, so the active slide is never
    // tested: active 3 of 5 tries 4, 5, 1, 2.
    if (active != count && search(active + 1, count))
        return;
    if (active != 1)
        search(1, active - 1);
}

bool SlideShow::IsFirstSlide() const
{
    return m_currentPosition == 1;
}

bool SlideShow::IsLastSlide() const
{
    return m_currentPosition == m_slides.Count();
}

int16_t SlideShow::ActiveHelpTopic() const
{
    // Checking the position first avoids looking up a slide while no slide is active.
    if (m_currentPosition >= 1 && m_currentPosition <= m_slides.Count() && ActiveSlide().HelpTopic() > 0)
        return ActiveSlide().HelpTopic();
    if (m_helpTopic > 0)
        return m_helpTopic;
    return 3;
}

} // namespace zel

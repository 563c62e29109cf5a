/*
 * Setters of an icon. Rebinding by name or by number also renames the icon, raises Version and
 * ticks the binding clock that FeatureIndex watches. Placement, digit and font setters clamp into
 * fixed ranges.
 */
#include "document/Icon.h"

#include "document/CodePageText.h"

#include <algorithm>

namespace zel {

void Icon::Initialize()
{
    *this = Icon();
}

void Icon::Terminate()
{
    m_values.Terminate();
}

void Icon::SetSequenceNumber(int32_t number)
{
    m_sequenceNumber = number;
    m_isSequenceNumber = true;
    // Number 12 gives the name "#12".
    std::string name = std::to_string(number);
    name.insert(name.begin(), '#');
    m_name = std::move(name);
    ++m_version;
    m_binding.Tick();
}

void Icon::SetFeatureName(const std::string& name)
{
    // Kept upper case for comparing with the reported name, while the title keeps the spelling
    // given.
    m_featureName = detail::UpperCase(name);
    m_isSequenceNumber = false;
    m_name = name;
    ++m_version;
    m_binding.Tick();
}

void Icon::SetLeft(int32_t left)
{
    m_left = std::clamp(left, 0, 1000);
}

void Icon::SetTop(int32_t top)
{
    m_top = std::clamp(top, 0, 1000);
}

void Icon::SetLeaderX(int32_t x)
{
    m_leaderX = std::clamp(x, 0, 1000);
}

void Icon::SetLeaderY(int32_t y)
{
    m_leaderY = std::clamp(y, 0, 1000);
}

void Icon::SetLeaderBendPoint(int16_t percent)
{
    m_leaderBendPoint = std::clamp<int16_t>(percent, 0, 100);
}

void Icon::SetDisplayDigits(int16_t digits)
{
    m_displayDigits = std::clamp<int16_t>(digits, 3, 15);
}

void Icon::SetFontSize(int16_t size)
{
    m_fontSize = std::clamp<int16_t>(size, 8, 24);
}

} // namespace zel

#include "monitor/ScreenRes.h"

#include <algorithm>
#include <array>

namespace zel {

namespace {

// The 800 row is the 640 row times 1.3, the last row times 1.6, rounded
// halves to even (825 x 1.3 = 1072.5 gives 1072).
constexpr std::array<ScreenRes::Row, 3> kRows{{
    {640, 840, 2400, 540, 825, 8, 18, 10},
    {800, 1092, 3120, 702, 1072, 12, 24, 10},
    {0, 1344, 3840, 864, 1320, 14, 24, 12},
}};

} // namespace

void ScreenRes::Initialize(int16_t iScreenWidth, int16_t iScreenTwips)
{
    m_screenWidthPix = static_cast<int16_t>(iScreenWidth / std::max<int16_t>(iScreenTwips, 1));
    m_row = kRows.back();
    for (const Row& row : kRows)
        if (row.screenWidthPix == m_screenWidthPix) {
            m_row = row;
            break;
        }
}

int16_t ScreenRes::ToScreenTwips(int64_t twips)
{
    return static_cast<int16_t>(std::clamp<int64_t>(twips, 0, INT16_MAX));
}

} // namespace zel

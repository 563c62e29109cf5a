/*
 * Resets and releases a slide, and copies its picture rectangle out through four out-parameters.
 */
#include "document/Slide.h"

namespace zel {

void Slide::Initialize()
{
    *this = Slide();
}

void Slide::Terminate()
{
    m_icons.Terminate();
}

void Slide::GetPicturePosition(int16_t& l, int16_t& t, int16_t& w, int16_t& h) const
{
    l = m_picture.left;
    t = m_picture.top;
    w = m_picture.width;
    h = m_picture.height;
}

} // namespace zel

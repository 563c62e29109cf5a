/*
 * Resets a value to its defaults, releases its sample log and turns the stored warning fraction
 * into whole percent.
 */
#include "document/Value.h"

namespace zel {

void Value::Initialize()
{
    *this = Value();
}

void Value::Terminate()
{
    m_log.Clear();
}

int16_t Value::Percentage() const
{
    return Variant(m_percentage * 100).ToInt16();
}

} // namespace zel

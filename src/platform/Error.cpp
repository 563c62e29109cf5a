#include "Error.h"

#include <utility>

namespace zel {

Error::Error(int32_t number, std::string source, std::string description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description))
{
}

std::string Error::Report() const
{
    return "Error " + std::to_string(m_number) + " at " + m_source + ": " + m_description;
}

} // namespace zel

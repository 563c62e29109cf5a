/*
 * Builds the system's error values and the text that shows them, including error 9 for a 1-based
 * list position.
 */
#include "Error.h"

#include "ErrorNumbers.h"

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

Error PositionOutOfRange(std::string source, std::string_view item, int64_t position, int64_t count)
{
    // For example, item "Slide", position 7 and count 5 give "Subscript out of range: Slide 7 of
    // 5".
    return Error(err::kSubscriptOutOfRange, std::move(source),
                 "Subscript out of range: " + std::string(item) + " " + std::to_string(position) + " of " +
                     std::to_string(count));
}

} // namespace zel

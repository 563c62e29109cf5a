// The error type of the whole system: a number, the place that raised it and
// a description for the operator. Thrown, and caught at every entry point.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace zel {

class Error : public std::exception {
public:
    Error(int32_t number, std::string source, std::string description);

    int32_t Number() const noexcept { return m_number; }
    const std::string& Source() const noexcept { return m_source; }
    const std::string& Description() const noexcept { return m_description; }

    // "Error NUMBER at SOURCE: DESCRIPTION", the form the command line prints.
    std::string Report() const;
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    int32_t m_number;
    std::string m_source;
    std::string m_description;
};

// Error 9 of a 1-based list: "Subscript out of range: ITEM POSITION of COUNT".
Error PositionOutOfRange(std::string source, std::string_view item, int64_t position, int64_t count);

} // namespace zel

// Helpers the subcommands share: whole numbers read from arguments, and the
// message boxes a load raised printed as "message: TITLE: TEXT" lines.
#pragma once

#include "platform/MessageBox.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

namespace zelmon {

// The whole number the text is, with nothing around it; none when it is not
// one or does not fit T.
template <class T>
std::optional<T> ParseWholeNumber(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

inline void PrintMessages(const zel::RecordingMessageBox& boxes, std::ostream& out)
{
    for (const auto& request : boxes.Requests())
        out << "message: " << request.title << ": " << request.text << "\n";
}

} // namespace zelmon

// Helpers the subcommands share: whole numbers and sizes read from arguments,
// and the message boxes a load raised printed as "message: TITLE: TEXT" lines.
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

struct PixelSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT" (or "WIDTHXHEIGHT") with two positive whole numbers; none otherwise.
inline std::optional<PixelSize> ParsePixelSize(std::string_view text)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseWholeNumber<int>(text.substr(0, x));
    const auto height = ParseWholeNumber<int>(text.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return PixelSize{*width, *height};
}

inline void PrintMessages(const zel::RecordingMessageBox& boxes, std::ostream& out)
{
    for (const auto& request : boxes.Requests())
        out << "message: " << request.title << ": " << request.text << "\n";
}

} // namespace zelmon

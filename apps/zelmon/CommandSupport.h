// Helpers the commands share: options whose text the system reads by its own
// rules (whole numbers, WIDTHxHEIGHT sizes), the output and save-format
// options, and what the core reports printed: collected during a load and
// printed as "message: TITLE: TEXT" lines, or printed at once as one
// "TITLE: TEXT" line each.
#pragma once

#include "platform/Diagnostics.h"
#include "platform/LogMessageBox.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zelmon {

// The whole number the text is, decimal, with nothing around it; none when it
// is not one or does not fit T.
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

// How an option's text becomes a value: parse gives none for a text it
// refuses, expected says what it takes ("a whole number from 1 to 3").
template <class T>
struct ArgumentFormat {
    std::function<std::optional<T>(std::string_view)> parse;
    std::string expected;
};

// A decimal whole number from smallest to largest. (CLI11's own conversion
// would read "010" as octal and "0x10" as hexadecimal.)
template <class T>
ArgumentFormat<T> WholeNumber(T smallest, T largest)
{
    return {[smallest, largest](std::string_view text) -> std::optional<T> {
                const auto value = ParseWholeNumber<T>(text);
                if (!value || *value < smallest || *value > largest)
                    return std::nullopt;
                return value;
            },
            "a whole number from " + std::to_string(smallest) + " to " + std::to_string(largest)};
}

// WIDTHxHEIGHT with both sides from smallest to largest pixels.
inline ArgumentFormat<PixelSize> PixelSizeWithin(int smallest, int largest)
{
    return {[smallest, largest](std::string_view text) -> std::optional<PixelSize> {
                const auto size = ParsePixelSize(text);
                if (!size || size->width < smallest || size->height < smallest || size->width > largest ||
                    size->height > largest)
                    return std::nullopt;
                return size;
            },
            "WIDTHxHEIGHT, each side from " + std::to_string(smallest) + " to " + std::to_string(largest) +
                " pixels (e.g. 1024x600)"};
}

// Adds an option (or a positional argument, for a name without dashes) read
// through format into target, which may be a T or a std::optional<T>. A text
// the format refuses stops the command line: "NAME: EXPECTED, not 'TEXT'",
// exit code 2.
template <class T, class Target>
CLI::Option* AddParsedOption(CLI::App& command, const std::string& name, Target& target, ArgumentFormat<T> format,
                             const std::string& description)
{
    return command.add_option_function<std::string>(
        name,
        [&target, format, name](const std::string& text) {
            auto value = format.parse(text);
            if (!value)
                throw CLI::ValidationError(name, format.expected + ", not '" + text + "'");
            target = std::move(*value);
        },
        description);
}

// An option whose text goes as it is into a std::string or a std::optional<std::string>.
template <class Target>
CLI::Option* AddTextOption(CLI::App& command, const std::string& name, Target& target, const std::string& description)
{
    return command.add_option_function<std::string>(
        name, [&target](const std::string& text) { target = text; }, description);
}

// -o/--output OUT.
template <class Target>
CLI::Option* AddOutputOption(CLI::App& command, Target& output, const std::string& description)
{
    return AddTextOption(command, "-o,--output", output, description)->type_name("OUT");
}

// --text or --binary, the form a show is saved in: set when one is given, at
// most one of them, and exactly one when required.
inline void AddSaveFormatFlags(CLI::App& command, std::optional<bool>& binary, bool required)
{
    auto* format = command.add_option_group("save format", "the form of the saved show");
    CLI::Option* text = format->add_flag_callback("--text", [&binary] { binary = false; }, "a slide-show text file");
    format->add_flag_callback("--binary", [&binary] { binary = true; }, "a binary slide-show file")->excludes(text);
    if (required)
        format->require_option(1);
}

inline void PrintMessages(const zel::CollectedDiagnostics& diagnostics, std::ostream& out)
{
    for (const auto& diagnostic : diagnostics.Items())
        out << "message: " << diagnostic.title << ": " << diagnostic.text << "\n";
}

// Prints each report at once, as the message-box service of the command line
// writes a box: "TITLE: TEXT", line breaks as " | ".
class PrintedDiagnostics final : public zel::Diagnostics {
public:
    // out must outlive it.
    explicit PrintedDiagnostics(std::ostream& out) : m_out(out) {}
    void Report(const zel::Diagnostic& diagnostic) override
    {
        zel::LogMessageBox::Write(m_out, {diagnostic.text, diagnostic.title});
    }

private:
    std::ostream& m_out;
};

} // namespace zelmon

// zelmon show check|convert|dump: load a slide show (text or binary) as the
// monitor would, and report, convert or print it. What the load reports
// (unknown keys, unreadable files) is collected and printed.
#include "Command.h"
#include "CommandSupport.h"

#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "platform/Error.h"

#include <iostream>
#include <optional>

namespace zelmon {
namespace {

struct FileOptions {
    std::string file;
};

struct ConvertOptions {
    std::string input;
    std::string output;
    std::optional<bool> binary;  // always set: the format is required
};

// Loads the show; on failure prints the messages and the error and returns false.
bool Load(zel::SlideShow& show, const std::string& file, zel::CollectedDiagnostics& diagnostics)
{
    try {
        show.LoadFromFile(file, diagnostics);
        return true;
    } catch (const zel::Error& error) {
        PrintMessages(diagnostics, std::cerr);
        std::cerr << error.Report() << "\n";
        return false;
    }
}

// Loads the show with its messages on standard error, keeping standard output for the result.
bool LoadQuietly(zel::SlideShow& show, const std::string& file)
{
    zel::CollectedDiagnostics diagnostics;
    if (!Load(show, file, diagnostics))
        return false;
    PrintMessages(diagnostics, std::cerr);
    return true;
}

int Check(const FileOptions& options)
{
    zel::CollectedDiagnostics diagnostics;
    zel::SlideShow show;
    if (!Load(show, options.file, diagnostics))
        return 1;

    int32_t icons = 0, values = 0;
    for (const zel::Slide& slide : show.Slides()) {
        icons += slide.Icons().Count();
        for (const zel::Icon& icon : slide.Icons())
            values += icon.Values().Count();
    }
    std::cout << "file: " << options.file << "\n"
              << "format: " << (show.Binary() ? "binary" : "text") << "\n";
    if (show.Binary())
        std::cout << "version: " << show.FormatVersion() << "\n";
    std::cout << "name: " << show.Name() << "\n"
              << "slides: " << show.Slides().Count() << "\n"
              << "icons: " << icons << "\n"
              << "values: " << values << "\n"
              << "messages: " << diagnostics.Items().size() << "\n";
    PrintMessages(diagnostics, std::cout);
    return 0;
}

int Convert(const ConvertOptions& options)
{
    zel::SlideShow show;
    if (!LoadQuietly(show, options.input))
        return 1;
    // A failed save says why on standard error.
    PrintedDiagnostics diagnostics(std::cerr);
    const bool saved = *options.binary ? show.SaveToBinary(options.output, diagnostics)
                                       : show.SaveToFile(options.output, diagnostics);
    return saved ? 0 : 1;
}

int Dump(const FileOptions& options)
{
    zel::SlideShow show;
    if (!LoadQuietly(show, options.file))
        return 1;
    const std::string text = show.ToText();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return std::cout.flush() ? 0 : 1;
}

const char* const kShowFileHelp = "a slide-show text or binary file";

} // namespace

void AddShowFileCommands(CLI::App& show)
{
    const auto [check, checked] = AddCommand(show, "check",
                                             "load a slide show (text or binary) and print its format, version, "
                                             "counts and the messages shown while loading",
                                             Check);
    check.add_option("FILE", checked.file, kShowFileHelp)->required();

    const auto [convert, converted] =
        AddCommand(show, "convert", "load a slide show and save it as a text or a binary file", Convert);
    convert.add_option("IN", converted.input, kShowFileHelp)->required();
    convert.add_option("OUT", converted.output, "the file to write")->required();
    AddSaveFormatFlags(convert, converted.binary, true);

    const auto [dump, dumped] =
        AddCommand(show, "dump",
                   "write the text form of a slide show to standard output, byte for byte as saving it would", Dump);
    dump.add_option("FILE", dumped.file, kShowFileHelp)->required();
}

} // namespace zelmon

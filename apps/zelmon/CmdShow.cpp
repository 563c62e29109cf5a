// zelmon show check|convert|dump: load a slide show (text or binary) as the
// monitor would, and report, convert or print it. The message boxes the load
// raises (unknown keys, unreadable files) are collected and printed.
#include "Command.h"
#include "CommandSupport.h"
#include "CommandUsage.h"

#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <iostream>

namespace zelmon {
namespace {

// Loads the show; on failure prints the messages and the error and returns false.
bool Load(zel::SlideShow& show, const std::string& file, const zel::RecordingMessageBox& boxes)
{
    try {
        show.LoadFromFile(file);
        return true;
    } catch (const zel::Error& error) {
        PrintMessages(boxes, std::cerr);
        std::cerr << error.Report() << "\n";
        return false;
    }
}

// Loads the show with its messages on standard error, keeping standard output for the result.
bool LoadQuietly(zel::SlideShow& show, const std::string& file)
{
    const zel::RecordingMessageBox boxes;
    if (!Load(show, file, boxes))
        return false;
    PrintMessages(boxes, std::cerr);
    return true;
}

int Check(const Args& args)
{
    if (args.size() != 1)
        return -1;
    const zel::RecordingMessageBox boxes;
    zel::SlideShow show;
    if (!Load(show, args[0], boxes))
        return 1;

    int32_t icons = 0, values = 0;
    for (const zel::Slide& slide : show.Slides()) {
        icons += slide.Icons().Count();
        for (const zel::Icon& icon : slide.Icons())
            values += icon.Values().Count();
    }
    std::cout << "file: " << args[0] << "\n"
              << "format: " << (show.Binary() ? "binary" : "text") << "\n";
    if (show.Binary())
        std::cout << "version: " << show.FormatVersion() << "\n";
    std::cout << "name: " << show.Name() << "\n"
              << "slides: " << show.Slides().Count() << "\n"
              << "icons: " << icons << "\n"
              << "values: " << values << "\n"
              << "messages: " << boxes.Requests().size() << "\n";
    PrintMessages(boxes, std::cout);
    return 0;
}

int Convert(const Args& args)
{
    if (args.size() != 3 || (args[2] != "--text" && args[2] != "--binary"))
        return -1;
    zel::SlideShow show;
    if (!LoadQuietly(show, args[0]))
        return 1;
    // A failed save shows its message box through the default service (standard error).
    const bool saved = args[2] == "--text" ? show.SaveToFile(args[1]) : show.SaveToBinary(args[1]);
    return saved ? 0 : 1;
}

int Dump(const Args& args)
{
    if (args.size() != 1)
        return -1;
    zel::SlideShow show;
    if (!LoadQuietly(show, args[0]))
        return 1;
    const std::string text = show.ToText();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return std::cout.flush() ? 0 : 1;
}

const Registration kCheck(MakeCommand("show check", "FILE",
                                      "load a slide show (text or binary) and print its format, version, counts "
                                      "and the messages shown while loading",
                                      Check));
const Registration kConvert(MakeCommand("show convert", "IN OUT --text|--binary",
                                        "load a slide show and save it as a text or a binary file", Convert));
const Registration kDump(MakeCommand("show dump", "FILE",
                                     "write the text form of a slide show to standard output, byte for byte as "
                                     "saving it would",
                                     Dump));

} // namespace
} // namespace zelmon

// zelmon ini get|set: part program settings files (INI) as the monitor
// reads and writes them.
#include "Command.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modUtilities.h"

#include <iostream>

namespace zelmon {
namespace {

struct IniOptions {
    std::string file;
    std::string section;
    std::string key;
    std::string value;  // ini set only
};

int Get(const IniOptions& options)
{
    std::cout << zel::ReadIniString(options.file, options.section, options.key) << "\n";
    return 0;
}

int Set(const IniOptions& options)
{
    if (zel::WriteIniString(options.file, options.section, options.key, options.value) == 0)
        throw zel::Error(zel::err::kPermissionDenied, "zelmon ini set",
                         "Cannot write " + options.key + " into " + options.file +
                             " (the file cannot be written or is UTF-16, or a name or the value holds a line break)");
    return 0;
}

void AddEntryArguments(CLI::App& command, IniOptions& options)
{
    command.add_option("FILE", options.file, "the INI file")->required();
    command.add_option("SECTION", options.section, "the section, without brackets")->required();
    command.add_option("KEY", options.key, "the key")->required();
}

} // namespace

void AddIniCommands(CLI::App& ini)
{
    const auto [get, read] =
        AddCommand(ini, "get", "print a value of an INI file (an empty line when it is missing)", Get);
    AddEntryArguments(get, read);

    const auto [set, written] =
        AddCommand(ini, "set", "write a value into an INI file, creating file, section and key as needed", Set);
    AddEntryArguments(set, written);
    set.add_option("VALUE", written.value, "the text to write")->required();
}

} // namespace zelmon

// zelmon reg get|set|list|values|import|export: the settings store from the
// command line, through RegEntry as the components see it.
#include "Command.h"

#include "platform/FileSystem.h"
#include "platform/RegEntry.h"
#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

#include <iostream>

namespace zelmon {
namespace {

struct ValueOptions {
    std::string key;
    std::string value;
    std::string text;  // reg set only
};

struct KeyOptions {
    std::string key;
};

struct FileOptions {
    std::string file;
};

int Get(const ValueOptions& options)
{
    zel::RegEntry entry;
    entry.OpenKey(options.key);
    std::cout << entry.GetString(options.value) << "\n";
    return 0;
}

int Set(const ValueOptions& options)
{
    zel::RegEntry entry;
    entry.CreateKey(options.key);
    entry.SetString(options.value, options.text);
    return 0;
}

int List(const KeyOptions& options)
{
    zel::RegEntry entry;
    entry.OpenKey(options.key);
    std::vector<std::string> names;
    entry.Query(names);
    for (const std::string& name : names)
        std::cout << name << "\n";
    return 0;
}

int Values(const KeyOptions& options)
{
    zel::RegEntry entry;
    entry.OpenKey(options.key);
    for (const std::string& name : entry.ValueNames())
        std::cout << name << "=" << entry.GetString(name) << "\n";
    return 0;
}

int Import(const FileOptions& options)
{
    const auto summary = zel::RegistryFile::Import(zel::SettingsStore::Current(), zel::fs::ReadFile(options.file, zel::fs::kLargestSettingsFile),
                                                   options.file);
    std::cerr << "imported " << summary.keys << " keys and " << summary.values << " values\n";
    return 0;
}

int Export(const KeyOptions& options)
{
    std::cout << zel::RegistryFile::Export(zel::SettingsStore::Current(), options.key);
    return 0;
}

const char* const kKeyHelp = "a key below SOFTWARE\\Carvell, parts separated by backslashes";

void AddKeyValueArguments(CLI::App& command, ValueOptions& options)
{
    command.add_option("KEY", options.key, kKeyHelp)->required();
    command.add_option("VALUE", options.value, "the value's name")->required();
}

} // namespace

void AddRegCommands(CLI::App& reg)
{
    const auto [get, got] =
        AddCommand(reg, "get", "print a setting (KEY below SOFTWARE\\Carvell; a missing key is error 5001)", Get);
    AddKeyValueArguments(get, got);

    const auto [set, written] =
        AddCommand(reg, "set", "write a setting, creating the key; an empty TEXT deletes the value", Set);
    AddKeyValueArguments(set, written);
    set.add_option("TEXT", written.text, "the text to store")->required();

    const auto [list, listed] = AddCommand(reg, "list", "print the subkeys of a key, one a line", List);
    list.add_option("KEY", listed.key, kKeyHelp)->required();

    const auto [values, shown] = AddCommand(reg, "values", "print the values of a key as name=text lines", Values);
    values.add_option("KEY", shown.key, kKeyHelp)->required();

    const auto [importCommand, imported] =
        AddCommand(reg, "import",
                   "apply a registry export (string values below HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell); "
                   "a file with errors changes nothing",
                   Import);
    importCommand.add_option("FILE", imported.file, "the registry export to apply")->required();

    const auto [exportCommand, exported] =
        AddCommand(reg, "export", "write a key (default: all settings) as a registry export to standard output",
                   Export);
    exportCommand.add_option("KEY", exported.key, "the key to write (default: all settings)");
}

} // namespace zelmon

// zelmon reg get|set|list|values|import|export: the settings store from the
// command line, through RegEntry as the components see it.
#include "CommandUsage.h"

#include "platform/FileSystem.h"
#include "platform/RegEntry.h"
#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

#include <iostream>

namespace zelmon {
namespace {

int Get(const Args& args)
{
    if (args.size() != 2)
        return -1;
    zel::RegEntry entry;
    entry.OpenKey(args[0]);
    std::cout << entry.GetString(args[1]) << "\n";
    return 0;
}

int Set(const Args& args)
{
    if (args.size() != 3)
        return -1;
    zel::RegEntry entry;
    entry.CreateKey(args[0]);
    entry.SetString(args[1], args[2]);
    return 0;
}

int List(const Args& args)
{
    if (args.size() != 1)
        return -1;
    zel::RegEntry entry;
    entry.OpenKey(args[0]);
    std::vector<std::string> names;
    entry.Query(names);
    for (const std::string& name : names)
        std::cout << name << "\n";
    return 0;
}

int Values(const Args& args)
{
    if (args.size() != 1)
        return -1;
    zel::RegEntry entry;
    entry.OpenKey(args[0]);
    for (const std::string& name : entry.ValueNames())
        std::cout << name << "=" << entry.GetString(name) << "\n";
    return 0;
}

int Import(const Args& args)
{
    if (args.size() != 1)
        return -1;
    const auto summary =
        zel::RegistryFile::Import(zel::SettingsStore::Current(), zel::fs::ReadFile(args[0]), args[0]);
    std::cerr << "imported " << summary.keys << " keys and " << summary.values << " values\n";
    return 0;
}

int Export(const Args& args)
{
    if (args.size() > 1)
        return -1;
    std::cout << zel::RegistryFile::Export(zel::SettingsStore::Current(), args.empty() ? "" : args[0]);
    return 0;
}

const Registration kGet(MakeCommand("reg get", "KEY VALUE",
                             "print a setting (KEY below SOFTWARE\\Carvell; a missing key is error 5001)", Get));
const Registration kSet(MakeCommand("reg set", "KEY VALUE TEXT",
                             "write a setting, creating the key; an empty TEXT deletes the value", Set));
const Registration kList(MakeCommand("reg list", "KEY", "print the subkeys of a key, one a line", List));
const Registration kValues(MakeCommand("reg values", "KEY", "print the values of a key as name=text lines", Values));
const Registration kImport(MakeCommand("reg import", "FILE",
                                "apply a registry export (string values below HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell); "
                                "a file with errors changes nothing",
                                Import));
const Registration kExport(MakeCommand("reg export", "[KEY]",
                                "write a key (default: all settings) as a registry export to standard output",
                                Export));

} // namespace
} // namespace zelmon

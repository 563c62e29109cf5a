// The text form of a registry export ("Windows Registry Editor Version 5.00"
// or "REGEDIT4"), string values only, so that settings can be kept in
// configuration management. Keys are written in full below
// HKEY_LOCAL_MACHINE\SOFTWARE\Carvell; an import touches nothing outside it.
#pragma once

#include <string>
#include <string_view>

namespace zel {

class SettingsStore;

struct RegistryImportSummary {
    int keys = 0;     // key sections read (created or deleted)
    int values = 0;   // values written or deleted
};

class RegistryFile {
public:
    static constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell";

    // The key (relative to the base, "" for all of it) with its values and
    // subkeys, as a version 5 export in UTF-8 with CR LF line ends. Raises
    // error 5001 when the key does not exist.
    static std::string Export(SettingsStore& store, std::string_view key);
    // Applies an export: keys created, "[-KEY]" removed with everything
    // below, "name"=- values deleted. The whole file is checked first and
    // applied in one transaction; anything that is not such an export, a
    // value that is not a string or a key outside the base raises error 5002
    // naming the line, and nothing changes. Version 5 files may be UTF-8 or
    // UTF-16; REGEDIT4 files are in the code page.
    static RegistryImportSummary Import(SettingsStore& store, std::string_view bytes, std::string_view fileName);
};

} // namespace zel

// The one way the system reads and writes its settings: a short-lived handle
// on at most one key below "SOFTWARE\Carvell" of the settings store, with
// named text values (and Booleans written as "true"/"false") and a subkey
// listing. Reads never raise; a missing key or value reads as empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The station's own settings, which every component of a station shares.
inline constexpr const char* kStationKey = "ZelStation";

class RegEntry {
public:
    RegEntry();
    ~RegEntry();
    RegEntry(const RegEntry&) = delete;
    RegEntry& operator=(const RegEntry&) = delete;

    // Closes the open key, then opens base\path. Raises error 5001 (source
    // "RegEntry.OpenInternal") when it does not exist; no key is open then.
    void OpenKey(std::string_view path);
    // Closes the open key, then opens base\path, creating every missing key
    // on the way. Raises error 5000 (source "RegEntry.CreateInternal").
    void CreateKey(std::string_view path);
    // True when base\path exists; the open key is not touched. Never raises.
    bool TestKey(std::string_view path) const;

    // Empty without an open key, for a missing value, and for data of more
    // than 255 bytes; a trailing zero byte is dropped.
    std::string GetString(std::string_view name) const;
    // False for empty, "0", "no", "false" (any case); true for any other text.
    bool GetBoolean(std::string_view name) const;
    // Nothing without an open key; an empty text deletes the value. Raises
    // error 5002 (source "RegEntry.SetValue") when the write fails.
    void SetString(std::string_view name, std::string_view text);
    void SetBoolean(std::string_view name, bool value);
    // Deletes the value when a key is open; a failure is ignored.
    void DeleteValue(std::string_view name);
    // Appends the names of the open key's direct subkeys (name order) and
    // returns the collection's new size; 0 without a key or on any failure.
    int16_t Query(std::vector<std::string>& names) const;
    // Names of the open key's values in name order; empty without a key or
    // on a failure. (For listing tools; the components read values by name.)
    std::vector<std::string> ValueNames() const;

    // The base every key path is relative to.
    static constexpr const char* kBasePath = "SOFTWARE\\Carvell";
    // Longest value data and subkey name the registry calls read.
    static constexpr size_t kMaxDataBytes = 255;

private:
    std::string FullPath(std::string_view path) const;
    void CloseKey() { m_openKey.reset(); }

    std::optional<std::string> m_openKey;  // full path of the open key
    std::string m_basePath;
};

} // namespace zel

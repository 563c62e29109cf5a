// The settings store that stands in for the system registry: one SQLite file
// of keys (backslash paths from the hive's root) holding named values. Key
// and value names compare case-insensitively, subkeys list in name order,
// and every write is one transaction, so several processes can share a file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace zel {

class SettingsStore {
public:
    // The store of this process: the file ZELMON_REGISTRY names, else
    // $XDG_CONFIG_HOME/zelmonitor/registry.db. Reopened when that changes.
    // Throws zel::Error 5001 when the file cannot be opened or is not a store.
    static SettingsStore& Current();
    static std::filesystem::path DefaultPath();

    // Opens or creates the file. A file that is not a database is left
    // untouched and raises zel::Error 5001 naming it.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& File() const { return m_file; }

    // The key's path as stored: components joined by "\", empty ones dropped.
    static std::string NormalizeKey(std::string_view key);

    bool KeyExists(std::string_view key) const;
    // Creates the key and every missing key above it. Raises zel::Error 5002
    // when the store cannot be written, 5 for a name holding a NUL (as
    // SetValue does for a value's name).
    void CreateKey(std::string_view key);
    // Removes a key with all its subkeys and values; false when it did not exist.
    bool DeleteKey(std::string_view key);

    // Value data are bytes as stored; nullopt when the key or value is missing.
    std::optional<std::string> GetValue(std::string_view key, std::string_view name) const;
    // Returns false when the key does not exist; raises zel::Error 5002 on a store failure.
    bool SetValue(std::string_view key, std::string_view name, std::string_view data);
    bool DeleteValue(std::string_view key, std::string_view name);

    // Names of the direct subkeys, in name order (case-insensitive).
    std::vector<std::string> SubKeys(std::string_view key) const;
    // (name, data) of every value of the key, in name order.
    std::vector<std::pair<std::string, std::string>> Values(std::string_view key) const;

    // Runs work as one transaction: all its writes land, or none.
    void Transaction(const std::function<void()>& work);

private:
    class Statement;
    void Execute(const char* sql) const;
    void Begin();
    void Commit();
    void Rollback() noexcept;
    bool CreateKeyUnlocked(const std::string& key);
    // Raises zel::Error 5 for a name holding a NUL.
    static void RefuseNul(std::string_view name, const char* what);
    [[noreturn]] void Fail(int number, const std::string& what) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
};

} // namespace zel

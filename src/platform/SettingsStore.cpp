/*
 * Keeps a registry-like hive of keys and byte values in an SQLite file. Key paths are joined with
 * backslashes and compared case-insensitively through upper-cased "fold" columns, while the
 * original spellings are kept for listing. Each writing method runs its SQL through Transaction,
 * which nests with a depth counter: only the outermost level issues BEGIN IMMEDIATE and COMMIT.
 * Statement wraps prepared statements and reports SQLite failures through Fail as Error numbers.
 * Current keeps one store per process and reopens it when the path from the environment changes.
 */
#include "SettingsStore.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "TextCodec.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace zel {

namespace {

// Given to sqlite3_busy_timeout, so a locked database is retried for up to 15 seconds before
// SQLite reports busy.
constexpr int kBusyTimeoutMs = 15000;

// Case-insensitive form of a name, as the registry compares them.
std::string Fold(std::string_view name)
{
    return codec::UpperCase(name);
}

std::string ParentOf(const std::string& key)
{
    // A top-level key has an empty parent, which stands for the hive's root.
    const size_t slash = key.rfind('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

std::string LeafOf(const std::string& key)
{
    const size_t slash = key.rfind('\\');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// "]" follows "\" in byte order, so [key\ , key]) is exactly the subtree.
std::string SubtreeEnd(const std::string& foldedKey)
{
    return foldedKey + "]";
}

} // namespace

// A prepared statement with bound parameters, finalized when it goes away.
class SettingsStore::Statement {
public:
    Statement(const SettingsStore& store, const char* sql) : m_store(store)
    {
        // Preparing fails with kKeyNotOpened even for statements that write.
        if (sqlite3_prepare_v2(store.m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            store.Fail(err::kKeyNotOpened, "cannot read");
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as Fold(...) may go
        // away before Step. Indexes start at 1.
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, std::string_view bytes)
    {
        sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there; raises the given error number on failure.
    bool Step(int errorNumber)
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_store.Fail(errorNumber, errorNumber == err::kValueNotWritten ? "cannot write" : "cannot read");
        return false;
    }
    std::string Column(int index) const
    {
        // Every column is read as a blob, so text comes back byte for byte. A NULL or empty column
        // gives an empty string.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
        const int size = sqlite3_column_bytes(m_statement, index);
        return data ? std::string(data, static_cast<size_t>(size)) : std::string();
    }

private:
    const SettingsStore& m_store;
    sqlite3_stmt* m_statement = nullptr;
};

std::filesystem::path SettingsStore::DefaultPath()
{
    // The order is ZELMON_REGISTRY, then XDG_CONFIG_HOME, then HOME/.config, then the temp
    // directory; empty variables are skipped. For example, HOME=/home/u gives
    // /home/u/.config/zelmonitor/registry.db.
    if (const char* file = std::getenv("ZELMON_REGISTRY"); file && *file)
        return file;
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = std::filesystem::temp_directory_path();
    return config / "zelmonitor" / "registry.db";
}

SettingsStore& SettingsStore::Current()
{
    static std::unique_ptr<SettingsStore> current;
    // The path is worked out again on each call. When it changes, the old connection is closed
    // first and a reference returned earlier no longer refers to a live store.
    const auto file = DefaultPath();
    if (!current || current->File() != file) {
        current.reset();
        current = std::make_unique<SettingsStore>(file);
    }
    return *current;
}

SettingsStore::SettingsStore(std::filesystem::path file) : m_file(std::move(file))
{
    std::error_code ignored;
    // Errors from creating directories are ignored; a failure shows up when the open below fails.
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), ignored);
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // m_db can still be null here if SQLite could not allocate a connection.
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(err::kKeyNotOpened, "SettingsStore",
                    "Cannot open the settings store " + m_file.string() + ": " + reason);
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    try {
        // Write-ahead logging lets readers go on while another process writes.
        // Switching to it can report "busy" without waiting while a second
        // process creates the same file, so it is retried.
        for (int attempt = 0;; ++attempt) {
            const int rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                break;
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                Fail(err::kKeyNotOpened, "cannot open");
            // Up to 202 attempts, 25 ms apart, which is about five seconds of waiting.
            if (attempt > 200)
                Fail(err::kKeyNotOpened, "cannot open");
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // With write-ahead logging, NORMAL still survives a crashed process;
        // only the last commits before a power loss may be lost.
        Execute("PRAGMA synchronous=NORMAL");
        // The schema is created under the write lock, so processes creating the same file one
        // after another do not collide.
        Begin();
        // In keys, path_fold identifies a key, parent_fold lets SubKeys list children, and name
        // keeps the leaf as first spelled. In vals, the primary key allows one value per folded
        // name in each key.
        Execute("CREATE TABLE IF NOT EXISTS keys("
                " path_fold TEXT PRIMARY KEY, parent_fold TEXT NOT NULL,"
                " name TEXT NOT NULL, name_fold TEXT NOT NULL)");
        Execute("CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent_fold, name_fold)");
        Execute("CREATE TABLE IF NOT EXISTS vals("
                " key_fold TEXT NOT NULL, name_fold TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL,"
                " PRIMARY KEY(key_fold, name_fold))");
        Commit();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        Rollback();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SettingsStore::~SettingsStore()
{
    sqlite3_close(m_db);
}

void SettingsStore::Fail(int number, const std::string& what) const
{
    // The reason is taken from the connection's most recent SQLite error. The function always
    // throws.
    const int code = sqlite3_errcode(m_db);
    std::string reason = sqlite3_errmsg(m_db);
    if (code == SQLITE_NOTADB)
        reason = "the file is not a settings database (left unchanged)";
    throw Error(number, "SettingsStore", "Settings store " + m_file.string() + " " + what + ": " + reason);
}

void SettingsStore::Execute(const char* sql) const
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(err::kKeyNotOpened, "cannot open");
}

void SettingsStore::Begin()
{
    // The counter rises before the check, so nested calls only count. A failed BEGIN resets the
    // counter to 0, so the next call starts afresh.
    if (m_transactionDepth++ > 0)
        return;
    // IMMEDIATE takes the write lock at once, so two writers queue on the
    // busy timeout instead of failing on a lock upgrade.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_transactionDepth = 0;
        Fail(err::kValueNotWritten, "cannot be written");
    }
}

void SettingsStore::Commit()
{
    // Only the call that brings the depth back to 0 commits. A failed COMMIT rolls back and then
    // throws.
    if (--m_transactionDepth > 0)
        return;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Rollback();
        Fail(err::kValueNotWritten, "cannot be written");
    }
}

void SettingsStore::Rollback() noexcept
{
    m_transactionDepth = 0;
    // ROLLBACK is sent only while SQLite reports an open transaction, since it may already have
    // ended one on an error.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SettingsStore::Transaction(const std::function<void()>& work)
{
    // Outermost is decided before Begin raises the depth. An inner failure is rethrown without
    // rolling back, and the outermost call then undoes everything.
    const bool outermost = m_transactionDepth == 0;
    Begin();
    try {
        work();
    } catch (...) {
        if (outermost)
            Rollback();
        throw;
    }
    Commit();
}

void SettingsStore::RefuseNul(std::string_view name, const char* what)
{
    // The registry's names end at a NUL: one inside a name would make a key
    // or value no other program could name.
    if (name.find('\0') != std::string_view::npos)
        throw Error(err::kInvalidProcedureCall, "SettingsStore",
                    std::string("Invalid procedure call or argument: a ") + what + " name holding a NUL character");
}

std::string SettingsStore::NormalizeKey(std::string_view key)
{
    // Empty segments are dropped and case is kept. For example, "\A\\B\" becomes "A\B".
    std::string normalized;
    size_t start = 0;
    while (start <= key.size()) {
        const size_t end = std::min(key.find('\\', start), key.size());
        if (end > start) {
            if (!normalized.empty())
                normalized += '\\';
            normalized.append(key.substr(start, end - start));
        }
        start = end + 1;
    }
    return normalized;
}

bool SettingsStore::KeyExists(std::string_view key) const
{
    const std::string path = NormalizeKey(key);
    if (path.empty())
        return true;  // the hive's root
    Statement query(*this, "SELECT 1 FROM keys WHERE path_fold = ?");
    return query.Bind(1, Fold(path)).Step(err::kKeyNotOpened);
}

bool SettingsStore::CreateKeyUnlocked(const std::string& key)
{
    // Recursing on the parent first creates missing ancestors from the root down. The caller must
    // already be inside a transaction.
    if (key.empty())
        return true;
    const std::string parent = ParentOf(key);
    CreateKeyUnlocked(parent);
    const std::string leaf = LeafOf(key);
    // INSERT OR IGNORE leaves an existing key, and its first spelling, untouched.
    Statement insert(*this, "INSERT OR IGNORE INTO keys(path_fold, parent_fold, name, name_fold) VALUES(?, ?, ?, ?)");
    insert.Bind(1, Fold(key)).Bind(2, Fold(parent)).Bind(3, leaf).Bind(4, Fold(leaf)).Step(err::kValueNotWritten);
    return true;
}

void SettingsStore::CreateKey(std::string_view key)
{
    RefuseNul(key, "key");
    Transaction([&] { CreateKeyUnlocked(NormalizeKey(key)); });
}

bool SettingsStore::DeleteKey(std::string_view key)
{
    const std::string folded = Fold(NormalizeKey(key));
    // The root cannot be deleted; the call returns false.
    if (folded.empty())
        return false;
    bool existed = false;
    Transaction([&] {
        // Checked before deleting, so the result tells whether the key was there.
        existed = KeyExists(key);
        const std::string below = folded + "\\";
        // The range runs from "A\B\" up to, but not including, "A\B]". It catches every descendant
        // of A\B but not A\BC, because C sorts before the backslash.
        Statement keys(*this, "DELETE FROM keys WHERE path_fold = ? OR (path_fold >= ? AND path_fold < ?)");
        keys.Bind(1, folded).Bind(2, below).Bind(3, SubtreeEnd(folded)).Step(err::kValueNotWritten);
        Statement values(*this, "DELETE FROM vals WHERE key_fold = ? OR (key_fold >= ? AND key_fold < ?)");
        values.Bind(1, folded).Bind(2, below).Bind(3, SubtreeEnd(folded)).Step(err::kValueNotWritten);
    });
    return existed;
}

std::optional<std::string> SettingsStore::GetValue(std::string_view key, std::string_view name) const
{
    Statement query(*this, "SELECT data FROM vals WHERE key_fold = ? AND name_fold = ?");
    // Both the key and the value name are matched through their folded forms. No row means
    // nullopt.
    if (!query.Bind(1, Fold(NormalizeKey(key))).Bind(2, Fold(name)).Step(err::kKeyNotOpened))
        return std::nullopt;
    return query.Column(0);
}

bool SettingsStore::SetValue(std::string_view key, std::string_view name, std::string_view data)
{
    RefuseNul(name, "value name");
    bool written = false;
    Transaction([&] {
        // Keys are not created implicitly. Writing under a missing key changes nothing and returns
        // false.
        if (!KeyExists(key))
            return;
        // On conflict only data is updated, so the value keeps the spelling of its name from when
        // it was first written.
        Statement upsert(*this, "INSERT INTO vals(key_fold, name_fold, name, data) VALUES(?, ?, ?, ?)"
                                " ON CONFLICT(key_fold, name_fold) DO UPDATE SET data = excluded.data");
        upsert.Bind(1, Fold(NormalizeKey(key))).Bind(2, Fold(name)).Bind(3, name).BindBlob(4, data);
        upsert.Step(err::kValueNotWritten);
        written = true;
    });
    return written;
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name)
{
    bool deleted = false;
    Transaction([&] {
        Statement remove(*this, "DELETE FROM vals WHERE key_fold = ? AND name_fold = ?");
        remove.Bind(1, Fold(NormalizeKey(key))).Bind(2, Fold(name)).Step(err::kValueNotWritten);
        // sqlite3_changes counts the rows removed by this last statement, telling whether the
        // value existed.
        deleted = sqlite3_changes(m_db) > 0;
    });
    return deleted;
}

std::vector<std::string> SettingsStore::SubKeys(std::string_view key) const
{
    // Top-level keys have parent_fold "", so SubKeys("") lists them. Names come back as stored,
    // ordered by folded name.
    Statement query(*this, "SELECT name FROM keys WHERE parent_fold = ? ORDER BY name_fold");
    query.Bind(1, Fold(NormalizeKey(key)));
    std::vector<std::string> names;
    while (query.Step(err::kKeyNotOpened))
        names.push_back(query.Column(0));
    return names;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::Values(std::string_view key) const
{
    Statement query(*this, "SELECT name, data FROM vals WHERE key_fold = ? ORDER BY name_fold");
    query.Bind(1, Fold(NormalizeKey(key)));
    std::vector<std::pair<std::string, std::string>> values;
    while (query.Step(err::kKeyNotOpened))
        values.emplace_back(query.Column(0), query.Column(1));
    return values;
}

} // namespace zel

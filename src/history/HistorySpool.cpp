/*
 * Keeps runs that could not reach a shared history folder in a per-user spool and hands them back
 * later. The constructor fixes the spool path from the user's data folder and the history folder's
 * path. Keep writes each run into its own fresh folder, and Waiting reads back every run whose
 * History.log exists, oldest first. Remove deletes a run once it has been delivered.
 */
#include "history/HistorySpool.h"

#include "document/BlockWriter.h"
#include "history/HistoryFile.h"
#include "history/ZELHistoryLogCollection.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zel::detail {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kSource = "History.Spool";

// $XDG_DATA_HOME, else ~/.local/share; empty when the user has no home.
stdfs::path UserDataFolder()
{
    // A relative XDG_DATA_HOME is ignored, and an empty HOME falls back to the password database.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && *home)
        return stdfs::path(home) / ".local" / "share";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
        return stdfs::path(user->pw_dir) / ".local" / "share";
    return {};
}

// FNV-1a: stable across builds and runs, unlike std::hash.
uint64_t StableHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // XOR before multiply is the FNV-1a order; each byte is taken unsigned so the hash does
        // not depend on char signedness.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The folder's last name, readable, then the hash of its whole path: two
// folders of the same name on different shares get their own spools.
std::string SpoolName(const std::string& sDirectory)
{
    std::string_view path = sDirectory;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    const auto slash = path.find_last_of("/\\:");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            c = '_';
    constexpr size_t kReadablePart = 40;
    if (name.size() > kReadablePart)
        name.resize(kReadablePart);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StableHash(sDirectory)));
    // A path made only of separators leaves no name, giving "folder-" plus the hash.
    return (name.empty() ? "folder" : name) + "-" + hash;
}

[[noreturn]] void ThrowSpoolError(const std::string& what, const std::string& path, int error)
{
    // Every spool failure carries the permission-denied number, with the system's message and the
    // path in the text.
    throw Error(err::kPermissionDenied, kSource, what + " (" + std::strerror(error) + "): " + path);
}

} // namespace

HistorySpool::HistorySpool(const std::string& sDirectory)
{
    const auto data = UserDataFolder();
    // Left empty when there is no data folder: Keep then throws and Waiting returns nothing.
    if (!data.empty())
        m_directory = (data / "zelmonitor" / "spool" / SpoolName(sDirectory)).string();
}

ZELHistoryLog HistorySpool::Keep(const ZELHistoryLog& record, const std::optional<std::string>& snapshot) const
{
    if (m_directory.empty())
        throw Error(err::kPathNotFound, kSource, "No folder to keep the run in: neither XDG_DATA_HOME nor HOME is set");
    std::error_code error;
    stdfs::create_directories(m_directory, error);
    if (error)
        ThrowSpoolError("The spool folder cannot be created", m_directory, error.value());
    std::string folder = (stdfs::path(m_directory) / "run-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates a folder no other call gets, so two runs kept
    // in the same second never collide.
    if (!::mkdtemp(folder.data()))
        ThrowSpoolError("The spool folder cannot be written", m_directory, errno);

    ZELHistoryLog kept = record;
    kept.FileAs(1, folder);
    try {
        if (snapshot)
            fs::WriteFileAtomically(kept.Filename(), *snapshot);
        // Written last: a run whose History.log exists is complete.
        BlockWriter writer;
        writer.BeginBlock("History");
        kept.SaveToFile(writer);
        writer.EndBlock();
        fs::WriteFileAtomically(HistoryFilePath(folder), writer.TakeBytes());
    } catch (...) {
        // The half-written run folder is removed, and a cleanup failure is ignored so the write's
        // own error propagates; the spool folder itself stays.
        stdfs::remove_all(folder, error);
        throw;
    }
    return kept;
}

std::vector<HistorySpool::Run> HistorySpool::Waiting(Diagnostics& diagnostics) const
{
    std::vector<Run> runs;
    std::error_code error;
    if (m_directory.empty() || !stdfs::is_directory(m_directory, error))
        return runs;
    // With an error code, a spool that cannot be listed yields an empty range instead of throwing.
    for (const auto& entry : stdfs::directory_iterator(m_directory, error)) {
        const std::string folder = entry.path().string();
        const std::string file = HistoryFilePath(folder);
        if (!fs::FileExists(file))
            continue;  // still being written, or half removed
        try {
            ZELHistoryLogCollection logs;
            logs.Initialize(1, folder);
            ReadHistory(fs::ReadFile(file, fs::kLargestHistoryLog), file, logs, diagnostics);
            // A spooled History.log that holds no record is skipped.
            if (logs.Count() != 1)
                continue;
            Run run{*logs.Item(1), std::nullopt, folder};
            if (fs::FileExists(run.record.Filename()))
                run.snapshot = fs::ReadFile(run.record.Filename(), fs::kLargestSlideShow);
            runs.push_back(std::move(run));
        } catch (const std::exception&) {
            // left for a person to look at; the other runs are still delivered
        }
    }
    // Equal timestamps are ordered by folder name, so every call returns the same order.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.record.Timestamp() != b.record.Timestamp() ? a.record.Timestamp() < b.record.Timestamp()
                                                            : a.folder < b.folder;
    });
    return runs;
}

void HistorySpool::Remove(const Run& run) noexcept
{
    std::error_code error;
    // History.log first: should the rest stay behind, the run no longer counts as waiting.
    stdfs::remove(stdfs::path(HistoryFilePath(run.folder)), error);
    // The error-code overloads keep this from throwing; whatever cannot be deleted is left behind.
    stdfs::remove_all(run.folder, error);
}

} // namespace zel::detail

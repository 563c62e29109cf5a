#include "history/HistoryFiling.h"

#include "document/FileErrorReport.h"
#include "document/SlideShow.h"
#include "history/FolderLock.h"
#include "history/HistoryFile.h"
#include "history/HistorySpool.h"
#include "history/HistorySupport.h"
#include "history/ZELHistoryLogCollection.h"
#include "platform/Diagnostics.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <unordered_set>
#include <utility>

namespace zel::detail {

namespace {

using Records = std::vector<std::shared_ptr<ZELHistoryLog>>;

// Reads History.log into the empty list. Returns the bytes read, none when
// the folder has no history file yet.
std::optional<std::string> ReadFolder(const std::string& file, ZELHistoryLogCollection& merged)
{
    // Opened rather than looked up first: on a network share, opening asks
    // the server, where a lookup may answer from a cache that has not seen
    // the file another station just created.
    std::string bytes;
    try {
        bytes = fs::ReadFile(file, fs::kLargestHistoryLog);
    } catch (const Error& error) {
        if (error.Number() == err::kFileNotFound)
            return std::nullopt;
        throw;
    }
    // What the file holds was reported when the folder was opened: not again
    // at every run, and never while the other stations wait for the lock.
    CollectedDiagnostics ignored;
    ReadHistory(bytes, file, merged, ignored);
    return bytes;
}

// Holds what is reported while the folder is locked and hands it on when it
// goes, however the pass ends. Declared before the lock, it goes after it:
// the other stations never wait while the operator reads a box.
class ReportedAfterTheLock final : public Diagnostics {
public:
    explicit ReportedAfterTheLock(Diagnostics& to) : m_to(to) {}
    ~ReportedAfterTheLock() override
    {
        try {
            m_held.HandOn(m_to);
        } catch (...) {
            // a failing report must not replace the filing's own outcome
        }
    }
    ReportedAfterTheLock(const ReportedAfterTheLock&) = delete;
    ReportedAfterTheLock& operator=(const ReportedAfterTheLock&) = delete;

    void Report(const Diagnostic& diagnostic) override { m_held.Report(diagnostic); }

private:
    Diagnostics& m_to;
    CollectedDiagnostics m_held;
};

// Deletes the snapshots of the dropped records that no kept record names
// (a dropped record's name may have gone to the new run).
void DeleteDropped(const ZELHistoryLogCollection& kept, const Records& dropped)
{
    std::unordered_set<std::string> names;
    for (int32_t i = 1; i <= kept.Count(); ++i)
        names.insert(SnapshotName(kept.Item(i)->Filename()));
    for (const auto& record : dropped)
        if (!names.count(SnapshotName(record->Filename())))
            record->Destroy();
}

Error AsError(const std::exception& error, const char* source)
{
    if (const auto* known = dynamic_cast<const Error*>(&error))
        return *known;
    return Error(0, source, error.what());
}

} // namespace

std::string HistoryFiling::historyFile() const
{
    return HistoryFilePath(m_logs.Directory());
}

std::shared_ptr<ZELHistoryLog> HistoryFiling::FileRun(const SlideShow& objShow, const std::string& sStatus,
                                                      int16_t nTolerance)
{
    // The snapshot is made before the lock is taken, so the other stations
    // wait only for the files to be written.
    NewRun run{objShow.Name(), sStatus, nTolerance, std::nullopt};
    std::optional<Error> noSnapshot;
    try {
        run.snapshot = objShow.ToBinary();
    } catch (const std::exception& error) {
        noSnapshot = AsError(error, "SlideShow.SaveToBinary");
    }

    std::shared_ptr<ZELHistoryLog> record;
    try {
        record = fileLocked(&run);
        m_logs.m_lastFiling = ZELHistoryLogCollection::Filing::Filed;
    } catch (const std::exception& why) {
        record = keepInSpool(run, AsError(why, "History.Append"));
    }
    if (noSnapshot)
        ReportFileError(m_diagnostics, *noSnapshot, record->Filename());
    return record;
}

bool HistoryFiling::Save()
{
    using Filing = ZELHistoryLogCollection::Filing;
    const Filing last = std::exchange(m_logs.m_lastFiling, Filing::None);
    if (last != Filing::None)
        return last == Filing::Filed;
    return SaveReportingErrors(m_diagnostics, historyFile(), "History.SaveToFile", [this] { fileLocked(nullptr); });
}

std::shared_ptr<ZELHistoryLog> HistoryFiling::fileLocked(const NewRun* run)
{
    using Placement = ZELHistoryLogCollection::Placement;
    const std::string& directory = m_logs.Directory();
    ReportedAfterTheLock diagnostics(m_diagnostics);
    const FolderLock lock = FolderLock::Acquire(directory, m_logs.LockTimeout());

    const std::string file = historyFile();
    ZELHistoryLogCollection merged;
    merged.Initialize(m_logs.Maximum(), directory);
    const auto onDisk = ReadFolder(file, merged);

    Records dropped;
    const auto waiting = HistorySpool(directory).Waiting(diagnostics);
    for (const auto& spooled : waiting) {
        const auto record = std::make_shared<ZELHistoryLog>(spooled.record);
        // A waiting run older than every record of a full folder is dropped at once.
        if (merged.place(record, Placement::ByTimestamp, dropped) && spooled.snapshot)
            fs::WriteFileAtomically(record->Filename(), *spooled.snapshot);
    }
    std::shared_ptr<ZELHistoryLog> filed;
    if (run) {
        filed = std::make_shared<ZELHistoryLog>(directory);
        filed->Describe(run->name, run->status, run->tolerance);
        merged.place(filed, Placement::Newest, dropped);
        if (run->snapshot)
            fs::WriteFileAtomically(filed->Filename(), *run->snapshot);
    }
    const std::string bytes = HistoryBytes(merged);
    if (bytes != onDisk)
        fs::WriteFileAtomically(file, bytes);

    // History.log now names the merged list; what follows only tidies up.
    DeleteDropped(merged, dropped);
    for (const auto& spooled : waiting)
        HistorySpool::Remove(spooled);
    m_logs.m_records = std::move(merged.m_records);
    return filed;
}

std::shared_ptr<ZELHistoryLog> HistoryFiling::keepInSpool(const NewRun& run, const Error& why)
{
    ZELHistoryLog record(m_logs.Directory());
    record.Describe(run.name, run.status, run.tolerance);
    const HistorySpool spool(m_logs.Directory());
    std::string consequence;
    try {
        record = spool.Keep(record, run.snapshot);
        consequence = "The run is kept in " + spool.Directory() + " and will be filed into the folder with the next run.";
    } catch (const Error& error) {
        consequence = "The run could not be kept on this station either: " + error.Description();
    }
    auto kept = std::make_shared<ZELHistoryLog>(std::move(record));
    m_logs.m_records.insert(m_logs.m_records.begin(), kept);
    m_logs.m_lastFiling = ZELHistoryLogCollection::Filing::Spooled;
    ReportFileError(m_diagnostics, Error(why.Number(), why.Source(), why.Description() + "\r\n" + consequence),
                    historyFile());
    return kept;
}

} // namespace zel::detail

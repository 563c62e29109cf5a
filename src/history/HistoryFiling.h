// Filing into a history folder that several stations share. Under the
// folder's lock it reads History.log again, adds to what it read the runs
// waiting in this station's spool and the new run, applies the retention
// rule to that merged list, writes the snapshots and then History.log (each
// replaced whole), and only then deletes the snapshots of the records it
// dropped, never one that a kept record names. The merged list replaces the
// list in memory. A run that cannot be filed goes to the spool; the file
// error saying why is reported once the lock is released, as is everything
// else the filing has to report.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class Error;
class SlideShow;
class ZELHistoryLog;
class ZELHistoryLogCollection;

namespace detail {

class HistoryFiling {
public:
    // Reports to diagnostics.
    HistoryFiling(ZELHistoryLogCollection& logs, Diagnostics& diagnostics) : m_logs(logs), m_diagnostics(diagnostics)
    {
    }

    // ZELHistoryLogCollection::Append.
    std::shared_ptr<ZELHistoryLog> FileRun(const SlideShow& objShow, const std::string& sStatus, int16_t nTolerance);

    // ZELHistory::SaveToFile: the outcome of the Append just before, or,
    // without one, a filing of what waits in the spool that rewrites
    // History.log when it changed. Failures are reported, not raised.
    bool Save();

private:
    struct NewRun {
        std::string name;
        std::string status;
        int16_t tolerance;
        std::optional<std::string> snapshot;  // none: the show has no binary form
    };

    // One pass under the lock; returns the run's record (nullptr without a
    // run). Throws zel::Error when the lock, the reading or a write fails;
    // History.log and the spool are then as they were.
    std::shared_ptr<ZELHistoryLog> fileLocked(const NewRun* run);
    std::shared_ptr<ZELHistoryLog> keepInSpool(const NewRun& run, const Error& why);
    std::string historyFile() const;

    ZELHistoryLogCollection& m_logs;
    Diagnostics& m_diagnostics;
};

} // namespace detail
} // namespace zel

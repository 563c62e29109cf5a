// The records of one history folder, newest first. Enforces the folder's
// retention limit, chooses the ID (and so the snapshot name) of a new record,
// and keeps the order of a history file read back.
// Records are shared so that a record on display outlives its removal.
#pragma once

#include "history/ZELHistoryLog.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class BlockParser;
class Diagnostics;
class SlideShow;

namespace detail {
class HistoryFiling;
}

class ZELHistoryLogCollection {
public:
    // Called once before anything else; a maximum below 1 counts as 1.
    void Initialize(int16_t nMaximum, std::string sDirectory);

    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    // 1-based; throws zel::Error 9 outside 1..Count.
    std::shared_ptr<ZELHistoryLog> Item(int32_t nIndex) const;

    // Reads a Log block (the parser just returned its BLOCK line) into a new
    // record and inserts it by timestamp, after records with the same time.
    // The record's errors pass through; nothing is inserted then. Unknown
    // keys are reported to diagnostics.
    void AddFromFile(BlockParser& objParser, Diagnostics& diagnostics);

    // Files a new run into the folder, whole, so that stations sharing the
    // folder lose nothing: under the folder's lock it reads History.log
    // again, adds the runs this station's spool holds for the folder, then
    // the run (position 1, the lowest ID that neither a record nor a
    // record's snapshot name uses), drops the oldest records beyond the
    // maximum, writes the snapshot and History.log, and deletes the dropped
    // records' snapshots that no kept record names. The list then holds what
    // History.log holds. Returns the run's record.
    // When the folder cannot be locked in time (SetLockTimeout), read or
    // written, the run is kept in the spool instead (HistorySpool.h): a file
    // error reported to diagnostics says why, the record returned names the
    // spooled snapshot and stands at position 1, and the next filing delivers
    // it. A show that has no binary form is filed without a snapshot, and its
    // error reported. Nothing is reported while the folder is locked.
    std::shared_ptr<ZELHistoryLog> Append(SlideShow& objShow, const std::string& sStatus, int16_t nTolerance,
                                          Diagnostics& diagnostics);

    // Releases every record; no file is touched.
    void Terminate();

    int16_t Maximum() const { return m_maximum; }
    const std::string& Directory() const { return m_directory; }

    // How long a filing waits for another station to release the folder;
    // back to the default when the folder is opened again.
    static constexpr std::chrono::milliseconds kDefaultLockTimeout{5000};
    void SetLockTimeout(std::chrono::milliseconds timeout) { m_lockTimeout = timeout; }
    std::chrono::milliseconds LockTimeout() const { return m_lockTimeout; }

private:
    friend class detail::HistoryFiling;

    // How the last Append ended, until SaveToFile of the folder asks.
    enum class Filing { None, Filed, Spooled };
    // A run waiting in the spool goes by its time, before the records of the
    // same second: it was made after the list it was filed from.
    enum class Placement { Newest, ByTimestamp };

    // Puts the record into the list, drops the oldest records beyond the
    // maximum into `dropped` and files the record under the lowest free ID.
    // Returns false, leaving the record out, when it was itself the oldest.
    bool place(const std::shared_ptr<ZELHistoryLog>& record, Placement where,
               std::vector<std::shared_ptr<ZELHistoryLog>>& dropped);
    void insertByTimestamp(std::shared_ptr<ZELHistoryLog> record, bool bBeforeEqualTimes);
    int16_t lowestFreeID(const ZELHistoryLog& record) const;

    int16_t m_maximum = 1;
    std::string m_directory;
    std::vector<std::shared_ptr<ZELHistoryLog>> m_records;
    std::chrono::milliseconds m_lockTimeout = kDefaultLockTimeout;
    Filing m_lastFiling = Filing::None;
};

} // namespace zel

// One history folder: its directory, title and records. Reads History.log
// when it is opened, without a lock (the file is only ever replaced whole).
// Several stations may file into the folder: each filing takes the folder's
// lock, merges what the others filed since, and leaves the merged list in
// HistoryLogs.
#pragma once

#include "history/ZELHistoryLogCollection.h"

#include "platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zel {

class Diagnostics;
class HistoryErrorSink;

class ZELHistory {
public:
    // Opens the folder and reads its history file. Returns false when the
    // folder cannot be used: a missing directory is reported through
    // objMonitor (error 5000); a history file that cannot be read is not
    // reported, its error is kept in LoadError(). Unknown keys in the file
    // are reported to diagnostics. A maximum of 0 or below becomes 20, in the
    // caller's variable too.
    bool Initialize(HistoryErrorSink& objMonitor, const std::string& sDirectory, const std::string& sTitle,
                    int16_t& nMaximum, Diagnostics& diagnostics);

    // Filing a run (what the controller and `zelmon history file` do):
    //     const auto record = folder.HistoryLogs().Append(show, sStatus, nTolerance, diagnostics);
    //     const bool filed = folder.SaveToFile(diagnostics);
    // Append files the run completely, under the folder's lock, so several
    // stations can share one folder (see ZELHistoryLogCollection::Append).
    // SaveToFile right after it writes nothing more: it returns true when the
    // run reached the folder, false when it was kept in this station's spool
    // (the file error reported has said why; the next filing delivers it).
    //
    // Called on its own, SaveToFile brings History.log up to date under the
    // lock: reads it again, files the runs waiting in the spool, writes it when
    // it changed, and takes the merged list as HistoryLogs. A failure is
    // reported to diagnostics as a file error (description, CR LF, path;
    // "Error at " + source), not raised, and returns false; the previous file
    // then stays as it was.
    bool SaveToFile(Diagnostics& diagnostics);

    // Releases the records; no file is touched.
    void Terminate() noexcept;

    ZELHistoryLogCollection& HistoryLogs() { return m_logs; }
    const ZELHistoryLogCollection& HistoryLogs() const { return m_logs; }
    const std::string& Directory() const { return m_directory; }
    const std::string& Title() const { return m_title; }
    const std::string& HistoryFile() const { return m_historyFile; }

    // Why the last Initialize could not read the history file, if it could not.
    const std::optional<Error>& LoadError() const { return m_loadError; }

    // The bytes SaveToFile writes: History.log for the records in memory.
    std::string HistoryBytes() const;

private:
    std::string m_directory;
    std::string m_title;
    std::string m_historyFile;
    ZELHistoryLogCollection m_logs;
    std::optional<Error> m_loadError;
};

} // namespace zel

// One history folder: its directory, title and records. Reads History.log
// once when it is opened; from then on the records in memory are the truth
// and SaveToFile replaces the file whole (a temporary file renamed over it).
#pragma once

#include "history/ZELHistoryLogCollection.h"

#include "platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zel {

class HistoryErrorSink;

class ZELHistory {
public:
    // Opens the folder and reads its history file. Returns false when the
    // folder cannot be used: a missing directory is reported through
    // objMonitor (error 5000); a history file that cannot be read is not
    // reported, its error is kept in LoadError(). A maximum of 0 or below
    // becomes 20, in the caller's variable too.
    bool Initialize(HistoryErrorSink& objMonitor, const std::string& sDirectory, const std::string& sTitle,
                    int16_t& nMaximum);

    // Rewrites History.log from HistoryLogs. A failure is shown in a message
    // box (description, CR LF, path; "Error at " + source), not raised, and
    // returns false; the previous file then stays as it was.
    bool SaveToFile() const;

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
    void readHistoryFile();

    std::string m_directory;
    std::string m_title;
    std::string m_historyFile;
    ZELHistoryLogCollection m_logs;
    std::optional<Error> m_loadError;
};

} // namespace zel

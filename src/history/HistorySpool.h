// Runs that could not be filed into a history folder, kept on this station
// until the next filing into that folder delivers them. The spool of a folder
// lies below the user's data folder ($XDG_DATA_HOME, else ~/.local/share) in
// zelmonitor/spool/<folder name>-<hash of its path>; each kept run is a small
// history folder of its own there (History.log with one record, Hst1.Log),
// written snapshot first, so a run whose History.log exists is complete.
#pragma once

#include "history/ZELHistoryLog.h"

#include <optional>
#include <string>
#include <vector>

namespace zel::detail {

class HistorySpool {
public:
    // The spool of the history folder sDirectory (as the folder spells it).
    explicit HistorySpool(const std::string& sDirectory);

    // Where the folder's runs are kept; created when the first one is.
    const std::string& Directory() const { return m_directory; }

    // Keeps a run: its snapshot (none when the show has no binary form) and
    // its record, whose ID and Filename become those of the spooled copy,
    // which is returned. Throws zel::Error when the spool cannot be written;
    // nothing is kept then.
    ZELHistoryLog Keep(const ZELHistoryLog& record, const std::optional<std::string>& snapshot) const;

    struct Run {
        ZELHistoryLog record;                 // as kept: Filename in the spool
        std::optional<std::string> snapshot;  // none when it was kept without one
        std::string folder;                   // the run's folder in the spool
    };
    // The runs kept, oldest first. A run that cannot be read (half written,
    // or a date the regional settings no longer read) is left where it is.
    // What reading the runs warns of goes to diagnostics.
    std::vector<Run> Waiting(Diagnostics& diagnostics) const;

    // Deletes a delivered run. Never fails.
    static void Remove(const Run& run) noexcept;

private:
    std::string m_directory;
};

} // namespace zel::detail

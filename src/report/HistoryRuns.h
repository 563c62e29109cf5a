// The runs of one show in a history folder, as trend statistics and the
// exports for statistics systems read them: the newest records whose show
// has the newest record's name, each snapshot loaded in turn, and a
// snapshot that cannot be read named rather than ending the work.
#pragma once

#include "report/HistoryStatistics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class SlideShow;
class ZELHistory;
class ZELHistoryLog;

// A record whose snapshot could not be read: left out of the table.
struct SkippedSnapshot {
    int16_t recordId = 0;
    std::string file;
    std::string reason;
};

// The `last` newest records of the folder whose Name is the newest record's,
// newest first; none for an empty folder or `last` below 1.
std::vector<std::shared_ptr<ZELHistoryLog>> RecentRunsOfShow(const ZELHistory& folder, int32_t last);
// The same for the records of the show named `name`.
std::vector<std::shared_ptr<ZELHistoryLog>> RecentRunsNamed(const ZELHistory& folder, const std::string& name,
                                                            int32_t last);

// How many runs trends and capability take: the station's setting
// ZelStation TrendRuns, 25 when it is missing or no number; 0 turns them off.
inline constexpr int16_t kDefaultTrendRuns = 25;
int16_t StationTrendRuns();
// The runs a run report's capability page takes: the station's TrendRuns
// newest runs of the show; none when the folder holds fewer or trends are off.
std::vector<std::shared_ptr<ZELHistoryLog>> CapabilityRuns(const ZELHistory& folder, const std::string& showName);

// Loads a snapshot into the initialized show; why it cannot be read, or none.
// What the loading reports is held back while it runs: handed on to
// diagnostics afterwards when it succeeded (a warning about the file),
// dropped when it failed, as the reason says it all.
std::optional<std::string> LoadSnapshot(SlideShow& show, const std::string& file, Diagnostics& diagnostics);

// The show in a snapshot file, valid until the next call; raises the load
// error of a file that cannot be read.
using SnapshotLoader = std::function<const SlideShow&(const std::string& file)>;
// A loader that reads each file into one show, holding its reports back as
// LoadSnapshot does; diagnostics must outlive it.
SnapshotLoader LoadingEachSnapshot(Diagnostics& diagnostics);

// Calls `visit` for every record in the order given with its loaded show;
// the records whose snapshots cannot be loaded are returned instead.
std::vector<SkippedSnapshot> VisitRuns(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                       const SnapshotLoader& load,
                                       const std::function<void(const ZELHistoryLog&, const SlideShow&)>& visit);

struct FolderStatistics {
    std::vector<ValueStatistics> values;  // one per "DA" value of the newest readable run's show
    int32_t runs = 0;                     // runs read
    std::vector<SkippedSnapshot> skipped;
};
// The statistics of the `last` newest runs of the newest record's show, the
// layout taken from the newest run whose snapshot can be read.
FolderStatistics StatisticsOfRecentRuns(const ZELHistory& folder, int32_t last, const SnapshotLoader& load);
// The same over the records given, newest first.
FolderStatistics StatisticsOfRuns(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                  const SnapshotLoader& load);

} // namespace zel

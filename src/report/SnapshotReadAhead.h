// The runs of a history folder read ahead on worker threads: statistics
// and exports read hundreds of snapshots, and building their shows is most
// of that work. Paths are resolved on the calling thread, which owns the
// settings the file layer maps drives with; the workers read the files,
// build the shows, copy out the readings of the layout's values and let the
// shows go; the caller takes the readings in the records' order, with each
// show's warnings, as the one-by-one reading does.
#pragma once

#include "report/HistoryRuns.h"
#include "report/HistoryStatistics.h"

#include <functional>
#include <memory>
#include <vector>

namespace zel {

class Diagnostics;
class SlideShow;
class ZELHistoryLog;

// The first record whose snapshot can be read gives the layout: `layout`
// gets its show and returns the matcher the workers read every run with.
// Then `visit` gets every readable record with its readings, in the order
// given (the layout's record first); the others are returned.
std::vector<SkippedSnapshot> VisitReadingsAhead(
    const std::vector<std::shared_ptr<ZELHistoryLog>>& records, Diagnostics& diagnostics,
    const std::function<const ValueMatcher&(const SlideShow&)>& layout,
    const std::function<void(const ZELHistoryLog&, const RunReadings&)>& visit);

// StatisticsOfRuns with the snapshots read ahead; the same figures.
FolderStatistics StatisticsOfRunsAhead(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                       Diagnostics& diagnostics);

} // namespace zel

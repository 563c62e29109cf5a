// The runs of one show in a history folder as an AQDEF file (the ASCII
// transfer format statistics systems of the automotive supply chain import):
// one part, one characteristic per measured value of the newest run's show
// with its limits, then one value line per run, oldest first.
#pragma once

#include "report/HistoryExport.h"
#include "report/HistoryRuns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class ZELHistory;

struct AqdefExportResult {
    std::string text;  // in the station's code page, CR LF line ends
    int32_t records = 0;
    int32_t characteristics = 0;
    std::vector<SkippedSnapshot> skipped;
};

// The attributes a value carries (field 2 of a value).
inline constexpr int kAqdefMeasured = 0;
inline constexpr int kAqdefNotMeasured = 256;

// Writes the `last` newest runs of the newest record's show within the
// range. A snapshot that cannot be read is listed in `skipped` and left out;
// no readable run gives an empty text. What the loading of a readable
// snapshot reports goes to diagnostics. Never throws for a snapshot.
AqdefExportResult ExportHistoryAqdef(const ZELHistory& folder, int32_t last, const HistoryTimeRange& range,
                                     Diagnostics& diagnostics);

} // namespace zel

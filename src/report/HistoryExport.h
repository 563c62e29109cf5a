// The measured values of a history folder as one table for statistics
// tools: one CSV row per record and value, oldest record first, with the
// record's ID, time, status and tolerance, the show, slide, icon and feature,
// the report cell, the reading as a number, its display text and its status.
#pragma once

#include "report/HistoryRuns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class ZELHistory;

// Records from `from` to `to`, both included (OLE dates, local time); an
// open end when not set.
struct HistoryTimeRange {
    std::optional<double> from;
    std::optional<double> to;
    bool Contains(double timestamp) const;
};

struct HistoryExportResult {
    std::string csv;  // header row included
    int32_t records = 0;  // records written
    int64_t rows = 0;     // value rows written
    std::vector<SkippedSnapshot> skipped;
};

// The header row's field names, in column order.
const std::vector<std::string>& HistoryExportColumns();

// Reads the snapshot of every record of the folder within the range and
// writes its values. A snapshot that is missing or cannot be read is listed
// in `skipped` and the others are written all the same; what the loading of
// a readable snapshot reports goes to diagnostics. Never throws for a snapshot.
HistoryExportResult ExportHistory(const ZELHistory& folder, const HistoryTimeRange& range, Diagnostics& diagnostics);

} // namespace zel

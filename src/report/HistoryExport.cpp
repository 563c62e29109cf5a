#include "report/HistoryExport.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/Regional.h"
#include "report/CsvWriter.h"
#include "report/HistoryRuns.h"
#include "report/IsoDate.h"
#include "report/ShowValues.h"

#include <cmath>

namespace zel {

namespace {

// Whole seconds, so that a bound and a time stamp of the same second compare equal.
int64_t Seconds(double oleDate)
{
    return std::llround(oleDate * 86400.0);
}

std::string Number(int64_t value)
{
    return std::to_string(value);
}

// One row per value of the snapshot; returns how many. Numbers go with a
// point whatever the regional settings say: statistics tools read them so.
int64_t WriteRecord(CsvWriter& csv, const ZELHistoryLog& record, const SlideShow& show)
{
    const std::string id = Number(record.ID());
    const std::string time = FormatIsoDateTime(record.Timestamp());
    const std::string tolerance = Number(record.Tolerance());
    int64_t rows = 0;
    for (const ShowValue& entry : ListValues(show)) {
        const Icon& icon = *entry.icon;
        const Value& value = *entry.value;
        const auto measured = MeasuredNumber(value);
        csv.Row({id, time, record.Status(), tolerance, show.Name(), Number(entry.slideNumber), entry.slide->Name(),
                 icon.Name(), icon.IsSequenceNumber() ? std::string() : icon.FeatureName(),
                 icon.IsSequenceNumber() ? Number(icon.SequenceNumber()) : std::string(), Number(value.Row()),
                 Number(value.Column()),
                 measured ? IsoRegional().FormatNumber(*measured, SignificantDigits(value)) : std::string(),
                 value.DisplayText(), Number(value.Tolerance())});
        ++rows;
    }
    return rows;
}

} // namespace

bool HistoryTimeRange::Contains(double timestamp) const
{
    const int64_t second = Seconds(timestamp);
    return (!from || second >= Seconds(*from)) && (!to || second <= Seconds(*to));
}

const std::vector<std::string>& HistoryExportColumns()
{
    static const std::vector<std::string> columns = {
        "record_id", "timestamp", "record_status", "record_tolerance", "show",  "slide_number", "slide", "icon",
        "feature",   "sequence_number", "row", "column", "value", "display_text", "status"};
    return columns;
}

HistoryExportResult ExportHistory(const ZELHistory& folder, const HistoryTimeRange& range, Diagnostics& diagnostics)
{
    HistoryExportResult result;
    CsvWriter csv;
    csv.Row(HistoryExportColumns());
    const ZELHistoryLogCollection& logs = folder.HistoryLogs();
    // The folder lists the newest first; a table for trend charts runs forward in time.
    for (int32_t position = logs.Count(); position >= 1; --position) {
        const auto record = logs.Item(position);
        if (!range.Contains(record->Timestamp()))
            continue;
        SlideShow show;
        if (const auto failure = LoadSnapshot(show, record->Filename(), diagnostics)) {
            result.skipped.push_back({record->ID(), record->Filename(), *failure});
            continue;
        }
        result.rows += WriteRecord(csv, *record, show);
        ++result.records;
    }
    result.csv = csv.TakeText();
    return result;
}

} // namespace zel

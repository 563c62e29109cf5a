/*
 * Builds an AQDEF text from the newest runs of one show in a history folder. RecentRunsOfShow
 * picks the runs, the time range narrows them, and VisitReadingsAhead reads each one. Its first
 * callback sets up the statistics and the show name from a show; its second adds each run to the
 * statistics and renders that run's value line. The header keys come from the statistics' results,
 * the value lines follow oldest first, and the whole text is converted from UTF-8 at the end.
 */
#include "report/AqdefExport.h"

#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "report/IsoDate.h"
#include "report/ShowValues.h"
#include "report/SnapshotReadAhead.h"

#include <algorithm>
#include <optional>

namespace zel {

namespace {

constexpr char kFieldSeparator = '\x14';          // DC4: between the fields of one value
constexpr char kCharacteristicSeparator = '\x0f';  // SI: between the characteristics of a line
constexpr const char* kLineEnd = "\r\n";
constexpr int kNaturalBoundary = 1;

// A text field holds no control character: a line break or a separator in a
// name would start a line or a field of its own.
std::string Field(std::string text)
{
    // Every byte below 0x20, tab included, becomes a space.
    std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

std::string Number(double value, int significant = 15)
{
    return IsoRegional().FormatNumber(value, significant);
}

// "dd.mm.yyyy/HH:MM:SS" from the ISO form "yyyy-mm-ddTHH:MM:SS".
std::string DateTime(double oleDate)
{
    const std::string iso = FormatIsoDateTime(oleDate);
    // Fields are taken by fixed position in the ISO text: day from characters 8–9, month from 5–6,
    // year from 0–3 and time from 11–18.
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4) + "/" + iso.substr(11, 8);
}

std::string Key(const char* key, size_t characteristic, const std::string& value)
{
    // Key "K2001", characteristic 3 and value "3" give "K2001/3 3" followed by CR LF.
    return std::string(key) + "/" + std::to_string(characteristic) + " " + value + kLineEnd;
}

std::string ValueLine(const RunReadings& readings, const std::string& when)
{
    std::string line;
    // Each value gives number, DC4, attribute, DC4, time, and the groups are joined by SI. A value
    // without a number still gives a group: an empty number with attribute 256.
    for (size_t i = 0; i < readings.values.size(); ++i) {
        if (i > 0)
            line += kCharacteristicSeparator;
        const std::optional<double> number = readings.values[i].Number();
        line += number ? Number(*number, readings.values[i].significantDigits) : std::string();
        line += kFieldSeparator;
        line += std::to_string(number ? kAqdefMeasured : kAqdefNotMeasured);
        line += kFieldSeparator;
        line += when;
    }
    return line + kLineEnd;
}

} // namespace

AqdefExportResult ExportHistoryAqdef(const ZELHistory& folder, int32_t last, const HistoryTimeRange& range,
                                     Diagnostics& diagnostics)
{
    AqdefExportResult result;
    auto records = RecentRunsOfShow(folder, last);
    // The range is applied after `last` runs are taken, so fewer runs may remain.
    std::erase_if(records, [&](const auto& record) { return !range.Contains(record->Timestamp()); });

    std::optional<HistoryStatistics> statistics;
    std::string showName;
    std::vector<std::string> lines;  // newest first
    result.skipped = VisitReadingsAhead(
        records, diagnostics,
        [&](const SlideShow& show) -> const ValueMatcher& {
            showName = show.Name();
            return statistics.emplace(ValueMatcher(show)).Matcher();
        },
        [&](const ZELHistoryLog& record, const RunReadings& readings) {
            statistics->AddRun(readings);
            lines.push_back(ValueLine(readings, DateTime(record.Timestamp())));
        });
    // When no readable run set up the statistics, the result keeps an empty text and zero counts,
    // with only the skipped snapshots listed.
    if (!statistics)
        return result;

    const std::vector<ValueStatistics> values = statistics->Results();
    std::string text = "K0100 " + std::to_string(values.size()) + kLineEnd;
    text += "K1001 " + Field(showName) + kLineEnd;
    for (size_t i = 0; i < values.size(); ++i) {
        const ValueStatistics& value = values[i];
        // Characteristics are numbered from 1, so values[0] is written as characteristic 1.
        const size_t number = i + 1;
        text += Key("K2001", number, std::to_string(number));
        text += Key("K2002", number,
                    Field(value.key.icon + " (" + std::to_string(value.key.row) + "," +
                          std::to_string(value.key.column) + ") " + value.key.slide));
        text += Key("K2022", number, std::to_string(value.decimals));
        if (value.key.column == kDeviationColumn)
            text += Key("K2101", number, "0");
        if (value.lower)
            text += Key("K2110", number, Number(*value.lower));
        if (value.upper)
            text += Key("K2111", number, Number(*value.upper));
        // A one-sided zone with an upper bound also gets K2120 with the value 1.
        if (IsOneSidedZone(value.key.row) && value.upper)
            text += Key("K2120", number, std::to_string(kNaturalBoundary));
    }
    // lines was filled newest first, so walking it backwards writes the runs oldest first.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        text += *line;
    result.text = codec::FromUtf8(text);
    result.records = statistics->Runs();
    result.characteristics = static_cast<int32_t>(values.size());
    return result;
}

} // namespace zel

// zelmon history list|file|folders|export|stats: the inspection history from the
// command line. Folder problems the monitor would post to its host are printed on
// standard error here.
#include "Command.h"
#include "CommandSupport.h"
#include "HistoryFolder.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryCollection.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"
#include "report/AqdefExport.h"
#include "report/HistoryExport.h"
#include "report/HistoryRuns.h"
#include "report/IsoDate.h"
#include "report/SnapshotReadAhead.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>

namespace zelmon {
namespace {

constexpr int32_t kResRunEndedEmpty = 30108;  // 30108..30111: ended with status 0..3

struct FolderOptions {
    std::string directory;
};

int List(const FolderOptions& options)
{
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, 0))
        return 1;
    const auto& logs = folder.HistoryLogs();
    for (int32_t i = 1; i <= logs.Count(); ++i) {
        const auto record = logs.Item(i);
        std::cout << record->ID() << '\t' << zel::Regional::Current().FormatGeneralDate(record->Timestamp()) << '\t'
                  << record->Tolerance() << '\t' << record->Status() << '\t' << record->Name() << '\t'
                  << record->Filename() << '\n';
    }
    return 0;
}

struct FileOptions {
    std::string directory, show;
    std::optional<std::string> status;
    std::optional<int16_t> tolerance;
    int16_t maximum = 0;  // 0: the folder's default
};

int File(const FileOptions& options)
{
    PrintedDiagnostics diagnostics(std::cerr);
    zel::SlideShow show;
    show.Initialize();
    show.LoadFromFile(options.show, diagnostics);  // an unreadable show ends here with its error

    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, options.maximum))
        return 1;
    const int16_t tolerance = options.tolerance.value_or(show.WorstTolerance());
    const std::string status = options.status.value_or(zel::GetResString(kResRunEndedEmpty + tolerance));
    const auto record = folder.HistoryLogs().Append(show, status, tolerance, diagnostics);
    const bool saved = folder.SaveToFile(diagnostics);
    if (!zel::fs::FileExists(record->Filename()) || !saved)
        return 1;  // the file error on standard error said why
    std::cout << "record " << record->ID() << " filed in " << folder.Directory() << "\n  snapshot: "
              << record->Filename() << "\n  history:  " << folder.HistoryFile() << "\n";
    return 0;
}

struct NoOptions {};

int Folders(const NoOptions&)
{
    StderrSink sink;
    PrintedDiagnostics diagnostics(std::cerr);
    zel::ZELHistoryCollection folders;
    if (!folders.Initialize(sink, diagnostics)) {
        std::cerr << "zelmon: no history folder is in use (settings key ZelStation)\n";
        return 1;
    }
    for (int32_t i = 1; i <= folders.Count(); ++i) {
        const auto folder = folders.Item(i);
        std::cout << i << '\t' << folder->Directory() << '\t' << folder->Title() << '\t'
                  << folder->HistoryLogs().Count() << '\n';
    }
    return 0;
}

struct ExportOptions {
    std::string directory;
    std::optional<std::string> output;  // unset: standard output
    zel::HistoryTimeRange range;
    std::string format = "csv";
    std::optional<int32_t> last;  // AQDEF only; unset: every run of the show
};

// Written, but some records were left out because their snapshots could not be read.
constexpr int kSnapshotsSkipped = 3;

void ReportSkipped(const std::vector<zel::SkippedSnapshot>& skipped)
{
    for (const auto& record : skipped)
        std::cerr << "zelmon: record " << record.recordId << " skipped: its snapshot " << record.file
                  << " cannot be read (" << record.reason << ")\n";
}

// "1 run", "3 runs".
std::string Counted(int64_t count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The export into the file, saying what it holds, or on standard output.
void WriteExport(const std::optional<std::string>& output, const std::string& text, const std::string& holds)
{
    if (output) {
        zel::fs::WriteFileAtomically(*output, text);
        std::cout << *output << ": " << holds << "\n";
    } else {
        std::cout << text << std::flush;
    }
}

int ExportAqdef(const zel::ZELHistory& folder, const ExportOptions& options, zel::Diagnostics& diagnostics)
{
    const zel::AqdefExportResult file = zel::ExportHistoryAqdef(
        folder, options.last.value_or(std::numeric_limits<int32_t>::max()), options.range, diagnostics);
    ReportSkipped(file.skipped);
    if (file.records == 0) {
        std::cerr << "zelmon: no readable record of " << folder.Directory() << " to export\n";
        return 1;
    }
    WriteExport(options.output, file.text,
                Counted(file.records, "run") + ", " + Counted(file.characteristics, "characteristic"));
    return file.skipped.empty() ? 0 : kSnapshotsSkipped;
}

int Export(const ExportOptions& options)
{
    if (options.range.from && options.range.to && *options.range.from > *options.range.to) {
        std::cerr << "zelmon: --from is after --to: no record can lie between them\n";
        return 2;
    }
    if (options.last && options.format != "aqdef") {
        std::cerr << "zelmon: --last applies to --format aqdef; the CSV table takes --from and --to\n";
        return 2;
    }
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, 0))
        return 1;
    PrintedDiagnostics diagnostics(std::cerr);
    if (options.format == "aqdef")
        return ExportAqdef(folder, options, diagnostics);
    const zel::HistoryExportResult table = zel::ExportHistory(folder, options.range, diagnostics);
    ReportSkipped(table.skipped);
    WriteExport(options.output, table.csv, Counted(table.records, "record") + ", " + Counted(table.rows, "value"));
    return table.skipped.empty() ? 0 : kSnapshotsSkipped;
}

struct StatsOptions {
    std::string directory;
    int32_t last = 25;
    bool json = false;
};

nlohmann::ordered_json OrNull(const std::optional<double>& number)
{
    return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json(nullptr);
}

std::string Fixed(const std::optional<double>& number, int decimals)
{
    if (!number)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 15), *number);
    return text;
}

void PrintJson(const std::vector<zel::ValueStatistics>& values)
{
    for (const auto& value : values) {
        const nlohmann::ordered_json line = {
            {"slide", value.key.slide}, {"icon", value.key.icon},     {"row", value.key.row},
            {"column", value.key.column}, {"n", value.n},             {"mean", OrNull(value.mean)},
            {"stdev", OrNull(value.stdev)}, {"min", OrNull(value.min)}, {"max", OrNull(value.max)},
            {"lower", OrNull(value.lower)}, {"upper", OrNull(value.upper)}, {"cp", OrNull(value.cp)},
            {"cpk", OrNull(value.cpk)},     {"warnings", value.warnings}, {"errors", value.errors}};
        std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
}

// Columns as wide as their widest cell; text left, numbers right.
void PrintTable(const std::vector<zel::ValueStatistics>& values)
{
    std::vector<std::vector<std::string>> rows = {
        {"slide", "icon", "row", "col", "n", "mean", "stdev", "min", "max", "lower", "upper", "Cp", "Cpk", "warn", "err"}};
    for (const auto& value : values) {
        const int decimals = value.decimals;
        rows.push_back({value.key.slide, value.key.icon, std::to_string(value.key.row),
                        std::to_string(value.key.column), std::to_string(value.n), Fixed(value.mean, decimals + 1),
                        Fixed(value.stdev, decimals + 1), Fixed(value.min, decimals), Fixed(value.max, decimals),
                        Fixed(value.lower, decimals), Fixed(value.upper, decimals), Fixed(value.cp, 2),
                        Fixed(value.cpk, 2), std::to_string(value.warnings), std::to_string(value.errors)});
    }
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            const bool text = i < 2;
            std::cout << (i ? "  " : "") << (text ? std::left : std::right)
                      << std::setw(static_cast<int>(widths[i])) << row[i];
        }
        std::cout << std::right << '\n';
    }
}

int Stats(const StatsOptions& options)
{
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, 0))
        return 1;
    PrintedDiagnostics diagnostics(std::cerr);
    const auto records = zel::RecentRunsOfShow(folder, options.last);
    const zel::FolderStatistics statistics = zel::StatisticsOfRunsAhead(records, diagnostics);
    ReportSkipped(statistics.skipped);
    if (statistics.runs == 0) {
        std::cerr << "zelmon: " << folder.Directory() << " holds no readable record\n";
        return 1;
    }
    if (options.json)
        PrintJson(statistics.values);
    else
        PrintTable(statistics.values);
    return statistics.skipped.empty() ? 0 : kSnapshotsSkipped;
}

zelmon::ArgumentFormat<double> IsoDateBound(zel::DateBound bound)
{
    return {[bound](std::string_view text) { return zel::ParseIsoDate(text, bound); },
            "a date YYYY-MM-DD, optionally with a time THH:MM[:SS]"};
}

} // namespace

void AddHistoryCommands(CLI::App& history)
{
    const char* const folderHelp = "the history folder (holding History.log)";
    const auto [list, listed] = AddCommand(history, "list",
                                           "list the records of a history folder, newest first: ID, timestamp, "
                                           "tolerance, status, name, snapshot file",
                                           List);
    list.add_option("DIR", listed.directory, folderHelp)->required();

    const auto [file, filed] = AddCommand(history, "file",
                                          "file a slide show (text or binary) as a new record of the history "
                                          "folder; tolerance defaults to the show's worst status, status to its "
                                          "run-end text",
                                          File);
    file.add_option("DIR", filed.directory, folderHelp)->required();
    file.add_option("SHOW", filed.show, "the evaluated slide show")->required();
    AddTextOption(file, "--status", filed.status, "the record's status text (default: the run-end text)")
        ->type_name("TEXT");
    AddParsedOption(file, "--tolerance", filed.tolerance, WholeNumber<int16_t>(0, 3),
                    "the record's tolerance status: 0 empty, 1 OK, 2 warning, 3 error")
        ->type_name("N");
    AddParsedOption(file, "--max", filed.maximum, WholeNumber<int16_t>(1, std::numeric_limits<int16_t>::max()),
                    "how many records the folder keeps (default: the folder's own)")
        ->type_name("M");

    AddCommand(history, "folders",
               "list the history folders of the settings: position, directory, title, records", Folders);

    const auto [exportCommand, exported] = AddCommand(
        history, "export",
        "write the values of every record as CSV (RFC 4180, UTF-8, oldest record first, numbers with a point, "
        "times in ISO 8601) for statistics tools, or with --format aqdef the runs of the newest record's show "
        "as an AQDEF file for SPC systems; a record whose snapshot cannot be read is named on standard "
        "error and left out, and the exit code is then 3",
        Export);
    exportCommand.add_option("DIR", exported.directory, folderHelp)->required();
    AddOutputOption(exportCommand, exported.output, "the CSV or AQDEF file (default: standard output)");
    exportCommand.add_option("--format", exported.format, "csv (default) or aqdef")
        ->check(CLI::IsMember({"csv", "aqdef"}))
        ->type_name("FORMAT");
    AddParsedOption(exportCommand, "--last", exported.last,
                    WholeNumber<int32_t>(1, std::numeric_limits<int16_t>::max()),
                    "AQDEF: only the newest N runs of the show (default: all)")
        ->type_name("N");
    AddParsedOption(exportCommand, "--from", exported.range.from, IsoDateBound(zel::DateBound::From),
                    "only records made at or after this local time")
        ->type_name("DATE");
    AddParsedOption(exportCommand, "--to", exported.range.to, IsoDateBound(zel::DateBound::To),
                    "only records made at or before this local time (a date alone: to its end)")
        ->type_name("DATE");

    const auto [stats, statsOptions] = AddCommand(
        history, "stats",
        "statistics of every value over the newest runs of the newest record's show: n, mean, sample standard "
        "deviation, min, max, the bounds, Cp, Cpk and the warnings and errors among the readings; a record "
        "whose snapshot cannot be read is named on standard error and left out, and the exit code is then 3",
        Stats);
    stats.add_option("DIR", statsOptions.directory, folderHelp)->required();
    AddParsedOption(stats, "--last", statsOptions.last, WholeNumber<int32_t>(1, std::numeric_limits<int16_t>::max()),
                    "how many of the newest runs of the show (default 25)")
        ->type_name("N");
    stats.add_flag("--json", statsOptions.json, "one JSON object a line, numbers unrounded, null where none");
}

} // namespace zelmon

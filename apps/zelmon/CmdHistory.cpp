// zelmon history list|file|folders|export: the inspection history from the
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
#include "report/HistoryExport.h"
#include "report/IsoDate.h"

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
    zel::SlideShow show;
    show.Initialize();
    show.LoadFromFile(options.show);  // an unreadable show ends here with its error

    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, options.maximum))
        return 1;
    const int16_t tolerance = options.tolerance.value_or(show.WorstTolerance());
    const std::string status = options.status.value_or(zel::GetResString(kResRunEndedEmpty + tolerance));
    const auto record = folder.HistoryLogs().Append(show, status, tolerance);
    const bool saved = folder.SaveToFile();
    if (!zel::fs::FileExists(record->Filename()) || !saved)
        return 1;  // the message box on standard error said why
    std::cout << "record " << record->ID() << " filed in " << folder.Directory() << "\n  snapshot: "
              << record->Filename() << "\n  history:  " << folder.HistoryFile() << "\n";
    return 0;
}

struct NoOptions {};

int Folders(const NoOptions&)
{
    StderrSink sink;
    zel::ZELHistoryCollection folders;
    if (!folders.Initialize(sink)) {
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
};

// Written, but some records were left out because their snapshots could not be read.
constexpr int kSnapshotsSkipped = 3;

int Export(const ExportOptions& options)
{
    if (options.range.from && options.range.to && *options.range.from > *options.range.to) {
        std::cerr << "zelmon: --from is after --to: no record can lie between them\n";
        return 2;
    }
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, 0))
        return 1;
    const zel::HistoryExportResult table = zel::ExportHistory(folder, options.range);
    for (const auto& skipped : table.skipped)
        std::cerr << "zelmon: record " << skipped.recordId << " skipped: its snapshot " << skipped.file
                  << " cannot be read (" << skipped.reason << ")\n";
    if (options.output) {
        zel::fs::WriteFileAtomically(*options.output, table.csv);
        std::cout << options.output.value() << ": " << table.records << (table.records == 1 ? " record, " : " records, ")
                  << table.rows << (table.rows == 1 ? " value\n" : " values\n");
    } else {
        std::cout << table.csv << std::flush;
    }
    return table.skipped.empty() ? 0 : kSnapshotsSkipped;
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
        "times in ISO 8601) for statistics tools; a record whose snapshot cannot be read is named on standard "
        "error and left out, and the exit code is then 3",
        Export);
    exportCommand.add_option("DIR", exported.directory, folderHelp)->required();
    AddOutputOption(exportCommand, exported.output, "the CSV file (default: standard output)");
    AddParsedOption(exportCommand, "--from", exported.range.from, IsoDateBound(zel::DateBound::From),
                    "only records made at or after this local time")
        ->type_name("DATE");
    AddParsedOption(exportCommand, "--to", exported.range.to, IsoDateBound(zel::DateBound::To),
                    "only records made at or before this local time (a date alone: to its end)")
        ->type_name("DATE");
}

} // namespace zelmon

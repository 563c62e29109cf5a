// zelmon report: the PDF record of one inspection run, from an evaluated
// slide show or history snapshot, or from a record of a history folder. The
// slides are drawn by the monitor's own slide area on Qt's offscreen
// platform, so no display is needed.
#include "Command.h"
#include "CommandSupport.h"
#include "HistoryFolder.h"
#include "WindowSystem.h"

#include "document/SlideShow.h"
#include "graphics/GraphicsComponents.h"
#include "history/LocalClock.h"
#include "history/ZELHistory.h"
#include "report/HistoryRuns.h"
#include "platform/FileSystem.h"
#include "report/RunReport.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

namespace zelmon {
namespace {

struct ReportOptions {
    std::optional<std::string> show;
    std::string output;
    std::string station;
    std::optional<zel::PaperSize> paper;  // unset: the locale's
    std::optional<std::string> history;
    std::optional<int16_t> record;
};

std::optional<zel::PaperSize> ParsePaperSize(std::string_view text)
{
    const QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return zel::PaperSize::A4;
    if (name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return zel::PaperSize::Letter;
    return std::nullopt;
}

// A file's last change as the history keeps times; none when it cannot be read.
std::optional<double> FileTime(const std::string& path)
{
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(zel::fs::NativePath(path), error);
    if (error)
        return std::nullopt;
    const auto moment = std::chrono::file_clock::to_sys(changed);
    return zel::detail::LocalOleDate(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(moment)));
}

void LoadShow(zel::SlideShow& show, const std::string& file)
{
    zel::CollectedDiagnostics diagnostics;
    show.Initialize();
    show.LoadFromFile(file, diagnostics);
    PrintMessages(diagnostics, std::cerr);
    show.MoveNext();
}

// The record's snapshot and what the record says about its run; false when
// the folder or the record cannot be found (said why on standard error).
bool LoadRecord(zel::SlideShow& show, zel::RunFacts& run, std::optional<zel::RunCapability>& capability,
                const std::string& directory, int16_t id)
{
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, directory, 0))
        return false;
    const auto& logs = folder.HistoryLogs();
    for (int32_t i = 1; i <= logs.Count(); ++i) {
        const auto record = logs.Item(i);
        if (record->ID() != id)
            continue;
        LoadShow(show, record->Filename());
        run = zel::RecordedRun(folder, *record);
        if (const auto runs = zel::CapabilityRuns(folder, show.Name()); !runs.empty()) {
            PrintedDiagnostics diagnostics(std::cerr);
            zel::FolderStatistics statistics = zel::StatisticsOfRuns(runs, zel::LoadingEachSnapshot(diagnostics));
            capability = zel::RunCapability{std::move(statistics.values), statistics.runs};
        }
        return true;
    }
    std::cerr << "zelmon: the history folder " << folder.Directory() << " has no record " << id << "\n";
    return false;
}

int Report(const ReportOptions& options)
{
    // Read first: a show that cannot be read stops before any window exists.
    zel::SlideShow show;
    zel::RunFacts run;
    std::optional<zel::RunCapability> capability;
    if (options.history) {
        if (!LoadRecord(show, run, capability, *options.history, *options.record))
            return 1;
    } else {
        LoadShow(show, *options.show);
        run.time = FileTime(*options.show);
    }
    run.station = options.station;

    // A report never needs a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(QtArgc(), QtArgv());
    zel::RegisterGraphicsComponents();

    zel::RunReportOptions report;
    report.paper = options.paper.value_or(zel::DefaultPaperSize());
    report.display = zel::StationStatusDisplay();
    report.capability = std::move(capability);
    const int pages = zel::WriteRunReport(show, run, report, options.output);
    std::cout << options.output << ": " << pages << (pages == 1 ? " page" : " pages") << "\n";
    return 0;
}

} // namespace

void AddReportCommand(CLI::App& zelmon)
{
    const auto [report, options] =
        AddCommand(zelmon, "report",
                   "write the PDF report of an inspection run: the result, every slide as the monitor shows it "
                   "and a table of every value; from an evaluated show or snapshot, or from a history record",
                   Report);
    CLI::Option* show = AddTextOption(report, "SHOW", options.show, "the evaluated slide show or history snapshot");
    AddOutputOption(report, options.output, "the PDF file")->required();
    AddTextOption(report, "--station", options.station, "the measuring station named in the report")
        ->type_name("TEXT");
    const ArgumentFormat<zel::PaperSize> paper{ParsePaperSize, "A4 or Letter"};
    AddParsedOption(report, "--size", options.paper, paper, "the paper (default: Letter in the US, else A4)")
        ->type_name("A4|Letter");
    CLI::Option* history =
        AddTextOption(report, "--history", options.history, "the history folder of --record, instead of SHOW")
            ->type_name("DIR");
    CLI::Option* record = AddParsedOption(report, "--record", options.record,
                                          WholeNumber<int16_t>(1, std::numeric_limits<int16_t>::max()),
                                          "the record of the history folder whose run to report")
                              ->type_name("ID");
    history->needs(record)->excludes(show);
    record->needs(history);
    report.parse_complete_callback([show, history] {
        if (show->count() == 0 && history->count() == 0)
            throw CLI::RequiredError("SHOW or --history DIR --record ID");
    });
}

} // namespace zelmon

// What the report layer costs: the PDF of the large show (200 slides of 50
// icons, every slide over the example's vector front face, and a table of its
// 40,000 values) with the longest page (how long the monitor's event loop
// waits at the most while a report is written after a run), and the CSV export of a history folder of 1,000 runs of the
// evaluated example show (27 values each). Peak memory is the process's
// resident peak: run one benchmark per process (--benchmark_filter) to read
// it for that benchmark alone.
#include "support/LargeShow.h"

#include "document/SlideShow.h"
#include "graphics/GraphicsComponents.h"
#include "history/HistoryErrorSink.h"
#include "history/ZELHistory.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "platform/RegEntry.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"
#include "report/HistoryExport.h"
#include "report/HistoryRuns.h"
#include "report/RunReport.h"
#include "report/SnapshotReadAhead.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kExamples = stdfs::path(ZEL_SOURCE_DIR) / "examples";

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

class QuietSink : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t, const std::string&, const std::string&) override {}
};

// A private folder and settings store with drive C: mapped to the examples,
// removed at the end.
class BenchFolder {
public:
    BenchFolder() : m_path(stdfs::temp_directory_path() / ("zel-bench-report-" + std::to_string(getpid())))
    {
        stdfs::create_directories(m_path);
        setenv("ZELMON_REGISTRY", (m_path / "registry.db").c_str(), 1);
        setenv("ZELMON_SHORT_DATE", "M/d/yyyy", 1);
        setenv("ZELMON_LONG_TIME", "h:mm:ss tt", 1);
        zel::SetResourceLanguage(1033);
        zel::RegEntry registry;
        registry.CreateKey("Platform\\Drives");
        registry.SetString("C", (kExamples / "cmm").string());
    }
    ~BenchFolder() { stdfs::remove_all(m_path); }
    stdfs::path Path(const std::string& name) const { return m_path / name; }

private:
    stdfs::path m_path;
};

void BM_ReportOfTheLargeShow(benchmark::State& state)
{
    BenchFolder folder;
    zel::RegisterGraphicsComponents();
    zel::SlideShow show = zelbench::LargeShow();
    for (zel::Slide& slide : show.Slides())
        slide.SetPictureFile("C:\\Programs\\FL200\\Pictures\\FACE.WMF");
    show.MoveNext();
    zel::RunFacts run;
    run.station = "Bench";
    const std::string pdf = folder.Path("large.pdf").string();
    int pages = 0;
    double longestPage = 0;  // what the monitor's event loop waits at the most between two turns
    for (auto _ : state) {
        zel::RunReportWriter writer(show, run, {}, pdf);
        for (bool more = true; more;) {
            const auto start = std::chrono::steady_clock::now();
            more = writer.WriteNextPage();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestPage = std::max(longestPage, took.count());
        }
        pages = writer.PageCount();
    }
    const int slides = show.Slides().Count();
    state.SetItemsProcessed(state.iterations() * slides);
    state.counters["pages"] = pages;
    state.counters["slides_per_s"] = benchmark::Counter(static_cast<double>(slides), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["longest_page_ms"] = longestPage;
    state.counters["pdf_MB"] = static_cast<double>(stdfs::file_size(pdf)) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

// The example run evaluated from its scenario, as the monitor files it.
std::string EvaluatedExampleSnapshot()
{
    zel::SlideShow show;
    show.Initialize();
    zel::CollectedDiagnostics diagnostics;
    show.LoadFromFile((kExamples / "cmm/Programs/FL200/FL200.SLD").string(), diagnostics);
    show.MoveNext();
    zel::scenario::ScenarioInspectionData data;
    for (const auto& line : zel::scenario::ReadScenarioFile((kExamples / "scenarios/FL200.jsonl").string()))
        if (const auto* event = std::get_if<zel::scenario::ReportEvent>(&line.event))
            zel::scenario::ApplyReport(show, data, event->report);
    return show.ToBinary();
}

// History.log of `records` runs a minute apart, newest first, each with its own snapshot file.
void WriteHistory(const stdfs::path& folder, int records)
{
    stdfs::create_directories(folder);
    const std::string snapshot = EvaluatedExampleSnapshot();
    std::string text = "BLOCK History\r\n";
    for (int id = records; id >= 1; --id) {
        const stdfs::path file = folder / ("Hst" + std::to_string(id) + ".Log");
        std::ofstream(file, std::ios::binary) << snapshot;
        text += "\tBLOCK Log\r\n\t\tID=" + std::to_string(id) +
                "\r\n\t\tNAME=FL-200 Weld-neck flange DN100 PN16\r\n\t\tSTATUS=Out of tolerance\r\n\t\tFILE=" +
                file.string() + "\r\n\t\tTOLERANCE=3\r\n\t\tTIMESTAMP=" +
                zel::Regional::Current().FormatGeneralDate(45400 + id / 1440.0) + "\r\n\tEND\r\n";
    }
    text += "END\r\n";
    zel::fs::WriteFileAtomically((folder / "History.log").string(), text);
}

void BM_ExportOf1000Runs(benchmark::State& state)
{
    BenchFolder folder;
    const stdfs::path history = folder.Path("history");
    WriteHistory(history, 1000);
    QuietSink sink;
    zel::CollectedDiagnostics diagnostics;
    zel::ZELHistory opened;
    int16_t maximum = 1000;
    if (!opened.Initialize(sink, history.string(), "", maximum, diagnostics)) {
        state.SkipWithError("the history folder cannot be opened");
        return;
    }
    int64_t rows = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const zel::HistoryExportResult table = zel::ExportHistory(opened, {}, diagnostics);
        rows = table.rows;
        bytes = table.csv.size();
        zel::fs::WriteFileAtomically(folder.Path("values.csv").string(), table.csv);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["csv_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

// History.log of 1,000 runs of the large show, a minute apart, newest first,
// every record naming the same snapshot: the file cache holds one file, as
// it would hold the same bytes of a thousand files read twice.
void WriteLargeHistory(const stdfs::path& folder, int records)
{
    stdfs::create_directories(folder);
    const stdfs::path snapshot = folder / "Large.Log";
    zel::SlideShow show = zelbench::LargeShow();
    std::ofstream(snapshot, std::ios::binary) << show.ToBinary();
    std::string text = "BLOCK History\r\n";
    for (int id = records; id >= 1; --id)
        text += "\tBLOCK Log\r\n\t\tID=" + std::to_string(id) + "\r\n\t\tNAME=" + show.Name() +
                "\r\n\t\tSTATUS=OK\r\n\t\tFILE=" + snapshot.string() + "\r\n\t\tTOLERANCE=1\r\n\t\tTIMESTAMP=" +
                zel::Regional::Current().FormatGeneralDate(45400 + id / 1440.0) + "\r\n\tEND\r\n";
    text += "END\r\n";
    zel::fs::WriteFileAtomically((folder / "History.log").string(), text);
}

struct LargeHistory {
    BenchFolder folder;
    QuietSink sink;
    zel::CollectedDiagnostics diagnostics;
    zel::ZELHistory history;
    bool opened = false;
    LargeHistory()
    {
        WriteLargeHistory(folder.Path("history"), 1000);
        int16_t maximum = 1000;
        opened = history.Initialize(sink, folder.Path("history").string(), "", maximum, diagnostics);
    }
};

// The unit `history stats` is measured against: the 1,000 snapshots loaded once each.
void BM_Load1000SnapshotsOfTheLargeShow(benchmark::State& state)
{
    LargeHistory large;
    if (!large.opened) {
        state.SkipWithError("the history folder cannot be opened");
        return;
    }
    const auto records = zel::RecentRunsOfShow(large.history, 1000);
    for (auto _ : state) {
        const zel::SnapshotLoader load = zel::LoadingEachSnapshot(large.diagnostics);
        for (const auto& record : records)
            benchmark::DoNotOptimize(load(record->Filename()).Slides().Count());
    }
    state.counters["runs"] = static_cast<double>(records.size());
}

// zelmon history stats --last 1000: the statistics of the 40,000 values over
// 1,000 runs, the snapshots read one after the other (0) or read ahead on
// worker threads, as the command does (1). Wall time: the workers' time is
// what the operator waits for.
void BM_HistoryStatsOf1000RunsOfTheLargeShow(benchmark::State& state)
{
    LargeHistory large;
    if (!large.opened) {
        state.SkipWithError("the history folder cannot be opened");
        return;
    }
    const bool readAhead = state.range(0) == 1;
    size_t values = 0;
    for (auto _ : state) {
        const auto records = zel::RecentRunsOfShow(large.history, 1000);
        const zel::FolderStatistics statistics =
            readAhead ? zel::StatisticsOfRunsAhead(records, large.diagnostics)
                      : zel::StatisticsOfRuns(records, zel::LoadingEachSnapshot(large.diagnostics));
        values = statistics.values.size();
        benchmark::DoNotOptimize(statistics.runs);
    }
    state.counters["values"] = static_cast<double>(values);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_ReportOfTheLargeShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportOf1000Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load1000SnapshotsOfTheLargeShow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HistoryStatsOf1000RunsOfTheLargeShow)
    ->ArgName("read_ahead")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

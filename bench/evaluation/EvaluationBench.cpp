// Report dispatch and averaging on a large show: 200 slides of 50 icons with
// 4 values. A report through the feature index next to the slide-by-slide
// walk it replaces; averaging 50 binary snapshots next to merely loading them.
#include "document/Evaluation.h"
#include "document/FeatureIndex.h"
#include "document/SampleSet.h"
#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "scenario/ScenarioInspectionData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kSlides = 200;
constexpr int kIconsPerSlide = 50;
// 200 × 50 / 2 gives 5000 features for the 10000 icons.
constexpr int kFeatures = kSlides * kIconsPerSlide / 2;  // every feature on two icons
constexpr int kSnapshots = 50;

// Feature k sits on slide s and on slide s + 100; even features are bound by
// name, odd ones by sequence number.
std::unique_ptr<zel::SlideShow> MakeShow()
{
    auto show = std::make_unique<zel::SlideShow>();
    show->Initialize();
    for (int s = 0; s < kSlides; ++s) {
        auto slide = std::make_unique<zel::Slide>();
        slide->Initialize();
        for (int i = 0; i < kIconsPerSlide; ++i) {
            // The feature index repeats every 100 slides. For example, slide 3 icon 7 and slide
            // 103 icon 7 both give (3 % 100) × 50 + 7 = 157.
            const int feature = (s % (kSlides / 2)) * kIconsPerSlide + i;
            zel::Icon& icon = slide->Icons().Add();
            if (feature % 2 == 0)
                icon.SetFeatureName("FEATURE" + std::to_string(feature));
            else
                icon.SetSequenceNumber(feature);
            // Every icon gets the same four (row, column) values, and their rows 2 to 4 are the
            // rows MakeReport fills.
            const int16_t cells[4][2] = {{2, 0}, {2, 4}, {3, 4}, {4, 4}};
            for (const auto& cell : cells) {
                zel::Value& value = icon.Values().Add();
                value.SetRow(cell[0]);
                value.SetColumn(cell[1]);
            }
        }
        show->Slides().Append(std::move(slide));
    }
    show->MoveNext();
    return show;
}

// The seq field carries the feature index, which odd icons are bound by. Rows 2 to 4 each get the
// same six numbers: the first is offset by the deviation, and the fifth equals it.
zel::scenario::Report MakeReport(int feature, double deviation)
{
    zel::scenario::Report report;
    report.format = "ANPD:CDE";
    report.feature = "Feature" + std::to_string(feature);
    report.seq = feature;
    for (size_t row = 2; row <= 4; ++row)
        report.cells[row] = {10.0 + deviation, 10.0, 0.05, 0.05, deviation, 0.0};
    return report;
}

// Reports for every feature in turn, each applied with `dispatch`.
template <class Dispatch>
void RunReports(benchmark::State& state, Dispatch&& dispatch)
{
    auto show = MakeShow();
    std::vector<zel::scenario::ScenarioInspectionData> reports(kFeatures);
    for (int feature = 0; feature < kFeatures; ++feature)
        reports[static_cast<size_t>(feature)].SetReport(MakeReport(feature, (feature % 97) / 1000.0 - 0.04));
    // The format is decoded once outside the timed loop, so only the dispatch is measured.
    const zel::ReportFlags flags = zel::DecodeReportFormat("ANPD:CDE");
    size_t next = 0;
    int64_t icons = 0;
    for (auto _ : state) {
        icons += dispatch(*show, reports[next], flags);
        // 7919 is odd and not a multiple of 5, so it shares no factor with 5000. The walk
        // therefore visits all 5000 reports before repeating. Consecutive steps land far apart (0,
        // 2919, 838, …), so no slide stays warm.
        next = (next + 7919) % reports.size();  // wander over the show
    }
    // The sum of the dispatch results is divided by the iteration count, so this counter shows the
    // average number of icons a single report touched.
    state.counters["icons/report"] = static_cast<double>(icons) / static_cast<double>(state.iterations());
}

void BM_ReportIndexed(benchmark::State& state)
{
    RunReports(state, [](zel::SlideShow& show, zel::InspectionData& core, const zel::ReportFlags& flags) {
        return show.UpdateReport(core, flags.bRows, flags.bCols);
    });
}
BENCHMARK(BM_ReportIndexed)->Unit(benchmark::kMicrosecond);

// The first report after a binding of the show changed (an icon rebound)
// rebuilds the index.
void BM_ReportAfterBindingChange(benchmark::State& state)
{
    RunReports(state, [](zel::SlideShow& show, zel::InspectionData& core, const zel::ReportFlags& flags) {
        // The name is set to the value it already has on every iteration. That makes the rebuild
        // described above fall on each timed report rather than only the first.
        zel::Icon& first = show.Slides().Item(1).Icons().Item(1);
        first.SetFeatureName(first.Name());
        return show.UpdateReport(core, flags.bRows, flags.bCols);
    });
}
BENCHMARK(BM_ReportAfterBindingChange)->Unit(benchmark::kMicrosecond);

void BM_ReportPlainWalk(benchmark::State& state)
{
    RunReports(state, [](zel::SlideShow& show, zel::InspectionData& core, const zel::ReportFlags& flags) {
        int32_t updated = 0;
        // Each slide applies the report on its own, and their counts are summed, so no index is
        // consulted.
        for (zel::Slide& slide : show.Slides())
            updated += slide.UpdateReport(core, flags.bRows, flags.bCols);
        return updated;
    });
}
BENCHMARK(BM_ReportPlainWalk)->Unit(benchmark::kMicrosecond);

// 50 evaluated runs of the show saved as binary snapshots, newest first.
class Snapshots {
public:
    // The process id in the folder name keeps two benchmark processes from writing into the same
    // folder.
    Snapshots() : m_dir(std::filesystem::temp_directory_path() / ("zelbench-eval-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_dir);
        auto show = MakeShow();
        const zel::ReportFlags flags = zel::DecodeReportFormat("ANPD:CDE");
        zel::scenario::ScenarioInspectionData core;
        // Each run reapplies all 5000 reports with the deviation shifted by run × 13, so the
        // snapshots differ. For example, feature 0 in run 1 gets 13 / 1000 - 0.04 = -0.027.
        for (int run = 0; run < kSnapshots; ++run) {
            for (int feature = 0; feature < kFeatures; ++feature) {
                core.SetReport(MakeReport(feature, ((feature + run * 13) % 97) / 1000.0 - 0.04));
                show->UpdateReport(core, flags.bRows, flags.bCols);
            }
            // Run 0 is saved as Hst50 and run 49 as Hst1. After the reverse below, the list starts
            // with Hst1, the last run saved.
            m_files.push_back((m_dir / ("Hst" + std::to_string(kSnapshots - run) + ".Log")).string());
            show->SaveToBinary(m_files.back(), m_diagnostics);
        }
        std::reverse(m_files.begin(), m_files.end());
        // The total size is summed once here, so the benchmarks can report throughput without
        // asking the filesystem inside their loops.
        for (const auto& file : m_files)
            m_bytes += std::filesystem::file_size(file);
    }
    ~Snapshots() { std::filesystem::remove_all(m_dir); }
    const std::vector<std::string>& Files() const { return m_files; }
    uintmax_t Bytes() const { return m_bytes; }

private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_files;
    uintmax_t m_bytes = 0;
    zel::CollectedDiagnostics m_diagnostics;
};

const Snapshots& SharedSnapshots()
{
    // The function-local static is built on the first call, before any timed loop starts. Only the
    // benchmarks that use snapshots pay for it, and its destructor removes the folder at exit.
    static const Snapshots snapshots;
    return snapshots;
}

void BM_ReadSnapshotBytes(benchmark::State& state)
{
    const Snapshots& snapshots = SharedSnapshots();
    for (auto _ : state) {
        for (const auto& file : snapshots.Files()) {
            // A plain stream read of each file is the baseline that the loading and averaging
            // cases are compared against.
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    // Every iteration handles all 50 files, so the bytes per iteration are the total from Bytes().
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshots.Bytes()));
}
BENCHMARK(BM_ReadSnapshotBytes)->Unit(benchmark::kMillisecond);

void BM_LoadSnapshots(benchmark::State& state)
{
    const Snapshots& snapshots = SharedSnapshots();
    zel::CollectedDiagnostics diagnostics;
    for (auto _ : state) {
        for (const auto& file : snapshots.Files()) {
            zel::SlideShow show;
            show.Initialize();
            show.LoadFromFile(file, diagnostics);
            benchmark::DoNotOptimize(show.Slides().Count());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshots.Bytes()));
}
BENCHMARK(BM_LoadSnapshots)->Unit(benchmark::kMillisecond);

void BM_AverageSnapshots(benchmark::State& state)
{
    const Snapshots& snapshots = SharedSnapshots();
    zel::CollectedDiagnostics diagnostics;
    for (auto _ : state) {
        zel::SlideShow average;
        average.Initialize();
        // The file list is passed newest first, together with the count to average.
        zel::AverageSnapshots(average, kSnapshots, snapshots.Files(), diagnostics);
        benchmark::DoNotOptimize(average.WorstTolerance());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshots.Bytes()));
}
BENCHMARK(BM_AverageSnapshots)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

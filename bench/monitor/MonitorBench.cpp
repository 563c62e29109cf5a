// The monitor as the operator sees it, on the large show (200 slides x 50
// icons) with its first slide on screen: a report event through
// Monitor.ProcessEvent(11) to the repainted icon (with the icon paints per
// report), a start to the first slide painted, and an end with the run
// filed into the history.
#include "support/LargeShow.h"

#include "components/Monitor.h"
#include "controls/PictureBoxArray.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "hostapi/RecordingHostContext.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorWindow.h"
#include "platform/Diagnostics.h"
#include "platform/LogMessageBox.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "scenario/ScenarioInspectionData.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using zel::Variant;

void Set(const std::string& key, const std::string& name, const std::string& value)
{
    zel::RegEntry registry;
    registry.CreateKey(key);
    registry.SetString(name, value);
}

// A private settings store, history folder and show file, and a monitor
// initialised on them.
struct Station {
    std::filesystem::path folder;
    std::string settingsFile;
    std::shared_ptr<zel::RecordingHostContext> context = std::make_shared<zel::RecordingHostContext>();
    std::shared_ptr<zel::scenario::ScenarioInspectionData> data =
        std::make_shared<zel::scenario::ScenarioInspectionData>();
    std::ostringstream boxLog;
    zel::LogMessageBox boxes{boxLog};  // a box must not stop the measurement
    zel::CollectedDiagnostics diagnostics;
    std::shared_ptr<zel::Monitor> monitor = std::make_shared<zel::Monitor>();
    int64_t iconPaints = 0;

    Station()
    {
        folder = std::filesystem::temp_directory_path() / ("zel-bench-monitor-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "history");
        setenv("ZELMON_REGISTRY", (folder / "registry.db").c_str(), 1);
        zel::RegisterGraphicsComponents();
        zel::RegisterScreenCapture();
        zel::scenario::ScenarioInspectionData::Register(data);
        zel::SetResourceLanguage(1033);
        Set("ZelStation", "HistoryDirectory", (folder / "history").string());
        Set("ZelStation", "SampleSize", "");
        Set("Monitors\\Bench", "Name", "Bench");
        const std::string show = (folder / "large.sld").string();
        zelbench::LargeShow().SaveToBinary(show, diagnostics);
        settingsFile = (folder / "PART.INI").string();
        std::ofstream(settingsFile) << "[SlideShow]\r\nFile=" << show << "\r\n";
        Restart();
    }
    // A monitor initialised afresh on the current settings.
    void Restart()
    {
        if (monitor->Controller())
            monitor->Terminate();
        monitor = std::make_shared<zel::Monitor>();
        monitor->Initialize("Monitors\\Bench", context);
        QObject::connect(monitor->Controller()->Window()->picIconView, &zel::PictureBoxArray::Paint,
                         [this](int16_t, QPainter&) { ++iconPaints; });
        monitor->Controller()->Window()->resize(1024, 600);
    }
    ~Station()
    {
        monitor->Terminate();
        std::filesystem::remove_all(folder);
    }

    void Start()
    {
        monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{0}), Variant(), Variant(settingsFile)}));
        // The first slide painted, icons and all.
        monitor->Controller()->Window()->repaint();
        QCoreApplication::processEvents();
    }
    void End() { monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{1})})); }
};

// Made on first use and ended before the application object goes: the
// monitor's windows must not outlive it.
std::unique_ptr<Station> g_station;

Station& TheStation()
{
    if (!g_station)
        g_station = std::make_unique<Station>();
    return *g_station;
}

void BM_ReportToRepaintedIcon(benchmark::State& state)
{
    Station& station = TheStation();
    station.Start();
    const zel::scenario::Report reports[] = {zelbench::FirstFeatureReport(0.01), zelbench::FirstFeatureReport(0.09)};
    const Variant event(std::vector<Variant>{Variant("RP")});
    const int64_t paintsBefore = station.iconPaints;
    int64_t n = 0;
    for (auto _ : state) {
        station.data->SetReport(reports[n++ % 2]);
        station.monitor->ProcessEvent(11, event);
    }
    state.counters["icon_paints_per_report"] =
        static_cast<double>(station.iconPaints - paintsBefore) / static_cast<double>(state.iterations());
}

void BM_StartToFirstSlidePainted(benchmark::State& state)
{
    Station& station = TheStation();
    for (auto _ : state)
        station.Start();
}

void BM_EndFilingTheRun(benchmark::State& state)
{
    Station& station = TheStation();
    for (auto _ : state) {
        state.PauseTiming();
        station.Start();
        station.data->SetReport(zelbench::FirstFeatureReport(0.09));
        station.monitor->ProcessEvent(11, Variant(std::vector<Variant>{Variant("RP")}));
        state.ResumeTiming();
        station.End();
    }
}

// One snapshot of the large show loaded, the unit the end of a run is measured in.
void BM_SnapshotLoad(benchmark::State& state)
{
    Station& station = TheStation();
    const std::string snapshot = (station.folder / "large.sld").string();
    for (auto _ : state) {
        zel::SlideShow show;
        show.Initialize();
        show.LoadFromFile(snapshot, station.diagnostics);
        benchmark::DoNotOptimize(show.Slides().Count());
    }
}

// A station averaging the last 50 runs, with 50 runs filed.
Station& StationAveragingFifty()
{
    Station& station = TheStation();
    Set("ZelStation", "SampleSize", "50");
    Set("ZelStation", "HistoryMaxParts", "60");
    station.Restart();
    for (int i = 0; i < 50; ++i) {
        station.Start();
        station.End();
    }
    return station;
}

// The end of a run averaging the last 50 runs: the snapshot and History.log
// written, then the average of 50 snapshots, 48 of them kept loaded from the
// ends before.
void BM_EndAveragingFifty(benchmark::State& state)
{
    Station& station = StationAveragingFifty();
    for (auto _ : state) {
        state.PauseTiming();
        station.Start();
        state.ResumeTiming();
        station.End();
    }
    state.counters["average_status"] = station.monitor->Controller()->AverageStatus();
    Set("ZelStation", "SampleSize", "");
    station.Restart();
}

// The average of the last 50 runs worked out again with every snapshot kept
// loaded: what the end of a run spends on averaging beyond reading its own
// snapshot.
void BM_AverageOfFiftyKept(benchmark::State& state)
{
    Station& station = StationAveragingFifty();
    for (auto _ : state)
        station.monitor->Controller()->ComputeAverage();
    Set("ZelStation", "SampleSize", "");
    station.Restart();
}

// An icon pressed with 25 runs of the large show in the history: the trend
// window opened by a monitor that has read none of them yet (cold: each
// snapshot loaded once), opened again on another icon (reopen: the snapshots
// kept), and opened first by a monitor whose average of the last 25 runs has
// read them (after_average: the average's snapshots serve the window).
void BM_OpenTrendWindow(benchmark::State& state)
{
    enum { kCold, kReopen, kAfterAverage };
    const auto mode = state.range(0);
    Station& station = TheStation();
    Set("ZelStation", "HistoryMaxParts", "30");
    if (mode == kAfterAverage)
        Set("ZelStation", "SampleSize", "25");
    station.Restart();
    for (int i = 0; i < 25; ++i) {
        station.Start();
        station.End();
    }
    int icon = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (mode != kReopen) {
            station.Restart();
            if (mode == kAfterAverage)
                station.monitor->Controller()->ComputeAverage();
            station.Start();
        }
        zel::CommonMonitor& controller = *station.monitor->Controller();
        const zel::Slide& slide = controller.ShownDocument()->ActiveSlide();
        const zel::Icon& pressed = slide.Icons().Item(1 + icon++ % slide.Icons().Count());
        state.ResumeTiming();
        controller.IconPressed(pressed);
    }
    QWidget* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "frmTrend" && widget->isVisible())
            window = widget;
    state.counters["window_shown"] = window ? 1 : 0;
    Set("ZelStation", "HistoryMaxParts", "");
    Set("ZelStation", "SampleSize", "");
    station.Restart();
}

BENCHMARK(BM_ReportToRepaintedIcon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstSlidePainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndFilingTheRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndAveragingFifty)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_AverageOfFiftyKept)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_OpenTrendWindow)->ArgName("cold_reopen_afteraverage")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_station.reset();
    return 0;
}

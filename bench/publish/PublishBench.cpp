// What publishing costs the monitor's thread, on the large show (200 slides
// x 50 icons): a report event through Monitor.ProcessEvent(11) with the
// events it leaves behind handled, without publishing, publishing to a
// local Mosquitto, and with the broker unreachable; and the two pieces of
// work the publisher does on that thread at most 5 and 1 times a second:
// the state message and drawing the slide picture. The plant scale (many
// stations into one broker and a dashboard) is measured by dashboard-scale.js.
#include "support/LargeShow.h"

#include "components/Monitor.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "hostapi/RecordingHostContext.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorWindow.h"
#include "platform/Diagnostics.h"
#include "platform/LogMessageBox.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "publish/PictureEncoder.h"
#include "publish/PublishMessages.h"
#include "publish/SlideRenderer.h"
#include "scenario/ScenarioInspectionData.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using zel::Variant;

enum Mode { kOff = 0, kBroker = 1, kBrokerDown = 2 };

void Set(const std::string& key, const std::string& name, const std::string& value)
{
    zel::RegEntry registry;
    registry.CreateKey(key);
    registry.SetString(name, value);
}

int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// mosquitto on a loopback port for as long as the benchmark runs.
struct LocalBroker {
    int port = FreePort();
    pid_t pid = -1;
    LocalBroker()
    {
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string p = std::to_string(port);
            execlp("mosquitto", "mosquitto", "-p", p.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~LocalBroker()
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct Station {
    std::filesystem::path folder;
    std::string settingsFile;
    std::shared_ptr<zel::RecordingHostContext> context = std::make_shared<zel::RecordingHostContext>();
    std::shared_ptr<zel::scenario::ScenarioInspectionData> data =
        std::make_shared<zel::scenario::ScenarioInspectionData>();
    std::ostringstream boxLog;
    zel::LogMessageBox boxes{boxLog};  // a box must not stop the measurement
    zel::CollectedDiagnostics diagnostics;
    std::shared_ptr<zel::Monitor> monitor;
    LocalBroker broker;
    int downPort = FreePort();

    Station()
    {
        folder = std::filesystem::temp_directory_path() / ("zel-bench-publish-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "history");
        setenv("ZELMON_REGISTRY", (folder / "registry.db").c_str(), 1);
        zel::RegisterGraphicsComponents();
        zel::RegisterScreenCapture();
        zel::scenario::ScenarioInspectionData::Register(data);
        zel::SetResourceLanguage(1033);
        Set("ZelStation", "HistoryDirectory", (folder / "history").string());
        Set("ZelStation", "StationName", "bench");
        Set("Monitors\\Bench", "Name", "Bench");
        const std::string show = (folder / "large.sld").string();
        zelbench::LargeShow().SaveToBinary(show, diagnostics);
        settingsFile = (folder / "PART.INI").string();
        std::ofstream(settingsFile) << "[SlideShow]\r\nFile=" << show << "\r\n";
    }
    void Use(Mode mode)
    {
        if (monitor && monitor->Controller())
            monitor->Terminate();
        const int port = mode == kBroker ? broker.port : downPort;
        Set("ZelStation", "PublishBroker", mode == kOff ? "" : "mqtt://127.0.0.1:" + std::to_string(port));
        monitor = std::make_shared<zel::Monitor>();
        monitor->Initialize("Monitors\\Bench", context);
        monitor->Controller()->Window()->resize(1024, 600);
        monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{0}), Variant(), Variant(settingsFile)}));
        monitor->Controller()->Window()->repaint();
        // Connected (or given up on for now) before measuring.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents();
    }
    ~Station()
    {
        if (monitor)
            monitor->Terminate();
        std::filesystem::remove_all(folder);
    }
};

std::unique_ptr<Station> g_station;

Station& TheStation()
{
    if (!g_station)
        g_station = std::make_unique<Station>();
    return *g_station;
}

// A report and the events it leaves (repaints, the publisher's timers when due).
void BM_Report(benchmark::State& state)
{
    Station& station = TheStation();
    station.Use(static_cast<Mode>(state.range(0)));
    const zel::scenario::Report reports[] = {zelbench::FirstFeatureReport(0.01), zelbench::FirstFeatureReport(0.09)};
    const Variant event(std::vector<Variant>{Variant("RP")});
    int64_t n = 0;
    for (auto _ : state) {
        station.data->SetReport(reports[n++ % 2]);
        station.monitor->ProcessEvent(11, event);
        QCoreApplication::processEvents();
    }
}

// The state message of the large show, as the publisher builds it at most 5 times a second.
void BM_StateMessage(benchmark::State& state)
{
    Station& station = TheStation();
    station.Use(kOff);
    const zel::SlideShow& show = *station.monitor->Controller()->ActiveShow();
    for (auto _ : state) {
        zel::MonitorState message;
        message.show = show.Name();
        message.counts = zel::CountIcons(show);
        benchmark::DoNotOptimize(zel::StateJson(message));
    }
}

// The slide picture drawn on the monitor's thread (at most once a second); PNG encoding is on another.
void BM_SlidePicture(benchmark::State& state)
{
    Station& station = TheStation();
    station.Use(kOff);
    const zel::SlideShow& show = *station.monitor->Controller()->ActiveShow();
    zel::SlideRenderer renderer(800, 470);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.Render(show.ActiveSlide()));
}

// The PNG of that picture, encoded on the encoder's thread.
void BM_SlidePictureEncode(benchmark::State& state)
{
    Station& station = TheStation();
    station.Use(kOff);
    zel::SlideRenderer renderer(800, 470);
    const QImage image = renderer.Render(station.monitor->Controller()->ActiveShow()->ActiveSlide());
    size_t bytes = 0;
    for (auto _ : state)
        bytes = zel::PictureEncoder::EncodePng(image).size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Report)->ArgName("publishing")->Arg(kOff)->Arg(kBroker)->Arg(kBrokerDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlidePictureEncode)->Unit(benchmark::kMillisecond);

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

// Drawing each metafile of the shared test data at 1024 x 768 (the aim is
// under 10 ms a picture), and loading it, which for a WMF includes one
// measuring playback. A slide repaints its picture on every host paint.
#include "graphics/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty string, because the stream iterators then start at
// end.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void drawPicture(benchmark::State& state, const std::string& bytes)
{
    zel::Metafile metafile;
    // The picture is loaded once outside the timed loop, so only drawing is measured.
    metafile.LoadBytes(bytes, "bench");
    QImage canvas(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        // The canvas is cleared on each iteration, so every draw starts from white. The painter
        // ends with each iteration's scope.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        metafile.Draw(painter, 0, 0, 1024, 768);
    }
}

void loadPicture(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        zel::Metafile metafile;
        metafile.LoadBytes(bytes, "bench");
        benchmark::DoNotOptimize(metafile.Width());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Passing 0 keeps any platform the caller already set. Offscreen lets the benchmark run
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = std::filesystem::path(ZEL_SHARED_TESTDATA) / "metafiles";
    // Without the test-data folder nothing is registered, and the run reports no benchmarks.
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".wmf" || entry.path().extension() == ".emf")
                files.push_back(entry.path());
        }
        // Directory order is unspecified, so sorting keeps the benchmark names in the same order
        // on every run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string bytes = readFile(file);
            const std::string name = file.filename().string();
            benchmark::RegisterBenchmark(("Draw1024x768/" + name).c_str(), drawPicture, bytes)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Load/" + name).c_str(), loadPicture, bytes)->Unit(benchmark::kMillisecond);
        }
    }
    // Initialize comes after registration so that command-line filters apply to the benchmarks
    // registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

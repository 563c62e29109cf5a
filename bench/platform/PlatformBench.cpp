// What the platform services cost the layers above: code-page conversion next
// to a plain copy of the same bytes, number texts both ways, a resource string
// lookup, and a settings read and write in the SQLite store.
#include "platform/RegEntry.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "platform/modStringRes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace stdfs = std::filesystem;

// Text as slide-show files hold it: mostly ASCII with some accented letters.
std::string SampleAnsiText(size_t size)
{
    // Repeating the line and then cutting it at size gives exactly size bytes. The last copy of
    // the line is cut wherever the count lands.
    const std::string line = "\tNAME=Bohrung \xD8 12 \xB1 0,05 Ma\xDF \xE9paisseur\r\n";
    std::string text;
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

// This is the baseline for the conversions: the same bytes copied with memcpy into a freshly
// allocated string each iteration.
void BM_CopyBytes(benchmark::State& state)
{
    const std::string ansi = SampleAnsiText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy(ansi.size(), '\0');
        std::memcpy(copy.data(), ansi.data(), ansi.size());
        benchmark::DoNotOptimize(copy);
    }
    // The rate is counted on range(0) input bytes per iteration, as in the conversion benchmarks,
    // so the rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CopyBytes)->Arg(1 << 20);

void BM_ToUtf8(benchmark::State& state)
{
    const std::string ansi = SampleAnsiText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::codec::ToUtf8(ansi));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ToUtf8)->Arg(1 << 20);

void BM_FromUtf8(benchmark::State& state)
{
    // The conversion to UTF-8 happens once outside the loop, so only FromUtf8 is timed.
    const std::string utf8 = zel::codec::ToUtf8(SampleAnsiText(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::codec::FromUtf8(utf8));
    // The rate uses the ANSI size, not utf8.size(), to keep it comparable with BM_ToUtf8.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FromUtf8)->Arg(1 << 20);

void BM_UpperCaseKey(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::codec::UpperCase("Tolerance\xC3\xA9Plus"));
}
BENCHMARK(BM_UpperCaseKey);

void BM_FormatNumber(benchmark::State& state)
{
    // The Regional is built once, with a comma as its first argument; only the calls inside the
    // loop are timed.
    const zel::Regional regional(",", "dd.MM.yyyy", "HH:mm:ss");
    double value = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(regional.FormatNumber(value));
        // Each iteration formats a different number: 0.1, then 1.100123, then 2.100246.
        value += 1.000123;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_ParseNumber(benchmark::State& state)
{
    const zel::Regional regional(",", "dd.MM.yyyy", "HH:mm:ss");
    for (auto _ : state)
        benchmark::DoNotOptimize(regional.ParseNumber(" -12,3456789E-2 "));
}
BENCHMARK(BM_ParseNumber);

// A private store below the temporary directory, removed at the end.
class BenchStore {
public:
    // The random number in the folder name gives each store its own folder. The third argument, 1,
    // overwrites any existing ZELMON_REGISTRY.
    BenchStore()
    {
        std::random_device random;
        m_path = stdfs::temp_directory_path() / ("zelbench-platform-" + std::to_string(random()));
        stdfs::create_directories(m_path);
        setenv("ZELMON_REGISTRY", (m_path / "registry.db").c_str(), 1);
    }
    // Removes the folder and everything under it, the registry file included.
    ~BenchStore() { stdfs::remove_all(m_path); }

private:
    stdfs::path m_path;
};

void BM_FormatResString(benchmark::State& state)
{
    BenchStore store;
    const auto catalogs = stdfs::path(ZEL_SOURCE_DIR) / "resources" / "catalogs";
    setenv("ZELMON_HOME", catalogs.c_str(), 1);
    zel::SetResourceLanguage(1031);
    // If string 30081 does not start with "Unerwartet", SkipWithError is called before the loop,
    // so no iterations are timed.
    if (zel::GetResString(30081).rfind("Unerwartet", 0) != 0)
        state.SkipWithError("the German catalog was not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::FormatResString(30081, {"BLOCK", "12", "SLIDE", "ICON"}));
}
BENCHMARK(BM_FormatResString);

void BM_RegistryRead(benchmark::State& state)
{
    BenchStore store;
    zel::RegEntry writer;
    // The key and value are written once before the loop, so each read finds them.
    writer.CreateKey("Monitors\\Monitor1");
    writer.SetString("Position", "990|1680|13485|3540");
    for (auto _ : state) {
        zel::RegEntry entry;  // one short-lived entry per read, as the callers do
        entry.OpenKey("Monitors\\Monitor1");
        benchmark::DoNotOptimize(entry.GetString("Position"));
    }
}
BENCHMARK(BM_RegistryRead);

void BM_RegistryWrite(benchmark::State& state)
{
    BenchStore store;
    zel::RegEntry entry;
    // A single entry is reused for all writes, unlike the read benchmark.
    entry.CreateKey("Monitors\\Monitor1");
    int i = 0;
    for (auto _ : state)
        entry.SetString("Position", std::to_string(++i) + "|1680|13485|3540");
}
BENCHMARK(BM_RegistryWrite);

} // namespace

BENCHMARK_MAIN();

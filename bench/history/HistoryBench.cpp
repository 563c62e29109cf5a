// What a history folder costs: reading a large History.log, and filing one
// run (Append with its snapshot, then SaveToFile) in a full folder, each next
// to merely reading or writing a file of the same size. Filing takes the
// folder's lock and reads History.log again; BM_WriteRunWithoutLockIn1000
// does only the writing a filing did before stations shared folders, as
// the measure of what the lock and the re-read add.
#include "document/SlideShow.h"
#include "history/HistoryErrorSink.h"
#include "history/ZELHistory.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace stdfs = std::filesystem;

class QuietSink : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t, const std::string&, const std::string&) override {}
};

// A folder below the temporary directory, removed at the end.
class BenchFolder {
public:
    BenchFolder()
    {
        std::random_device random;
        m_path = stdfs::temp_directory_path() / ("zelbench-history-" + std::to_string(random()));
        stdfs::create_directories(m_path);
    }
    ~BenchFolder() { stdfs::remove_all(m_path); }
    std::string Dir() const { return m_path.string(); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    stdfs::path m_path;
};

// A History.log of `records` runs, newest first, one minute apart, with
// snapshot files that exist (so that retention really deletes them).
void WriteHistory(const BenchFolder& folder, int records)
{
    std::string text = "BLOCK History\r\n";
    for (int i = 0; i < records; ++i) {
        const int id = records - i;
        const std::string snapshot = folder.File("Hst" + std::to_string(id) + ".Log");
        const int minutes = (records - i) % 1440;
        text += "\tBLOCK Log\r\n\t\tID=" + std::to_string(id) + "\r\n\t\tNAME=Gear housing GH-" +
                std::to_string(id % 7) + "\r\n\t\tSTATUS=Run ended: OK\r\n\t\tFILE=" + snapshot +
                "\r\n\t\tTOLERANCE=1\r\n\t\tTIMESTAMP=3/" + std::to_string(5 + (records - i) / 1440) + "/2024 " +
                std::to_string(1 + (minutes / 60) % 12) + ":" + (minutes % 60 < 10 ? "0" : "") +
                std::to_string(minutes % 60) + ":00 " + (minutes / 60 < 12 ? "AM" : "PM") + "\r\n\tEND\r\n";
        std::ofstream(snapshot, std::ios::binary) << "VROFILE";
    }
    text += "END\r\n";
    zel::fs::WriteFileAtomically(folder.File("History.log"), text);
}

void UseEnglishFormats()
{
    setenv("ZELMON_SHORT_DATE", "M/d/yyyy", 1);
    setenv("ZELMON_LONG_TIME", "h:mm:ss tt", 1);
}

void BM_LoadHistory10000(benchmark::State& state)
{
    UseEnglishFormats();
    BenchFolder folder;
    WriteHistory(folder, 10000);
    QuietSink sink;
    zel::CollectedDiagnostics diagnostics;
    for (auto _ : state) {
        zel::ZELHistory history;
        int16_t maximum = 20;
        if (!history.Initialize(sink, folder.Dir(), "", maximum, diagnostics) ||
            history.HistoryLogs().Count() != 10000)
            state.SkipWithError("history did not load");
        benchmark::DoNotOptimize(history.HistoryLogs().Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stdfs::file_size(folder.File("History.log"))));
}
BENCHMARK(BM_LoadHistory10000)->Unit(benchmark::kMillisecond);

void BM_ReadFileOfTheSameSize(benchmark::State& state)
{
    UseEnglishFormats();
    BenchFolder folder;
    WriteHistory(folder, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::fs::ReadFile(folder.File("History.log"), zel::fs::kLargestHistoryLog));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stdfs::file_size(folder.File("History.log"))));
}
BENCHMARK(BM_ReadFileOfTheSameSize)->Unit(benchmark::kMillisecond);

// A folder of 1000 records opened as a station opens it at start-up, and
// the show of the run to file into it.
class FullFolder {
public:
    explicit FullFolder(benchmark::State& state)
    {
        UseEnglishFormats();
        // A run that could not be filed is spooled here, not in the user's home.
        setenv("XDG_DATA_HOME", folder.File("user-data").c_str(), 1);
        WriteHistory(folder, 1000);
        int16_t maximum = 1000;
        if (!history.Initialize(sink, folder.Dir(), "", maximum, diagnostics))
            state.SkipWithError("history did not load");
        show.Initialize();
        show.SetName("Gear housing GH-1");
    }

    BenchFolder folder;
    QuietSink sink;
    zel::CollectedDiagnostics diagnostics;
    zel::ZELHistory history;
    zel::SlideShow show;
};

void BM_AppendAndSaveIn1000(benchmark::State& state)
{
    FullFolder full(state);
    for (auto _ : state) {
        full.history.HistoryLogs().Append(full.show, "Run ended: OK", 1, full.diagnostics);
        if (!full.history.SaveToFile(full.diagnostics))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AppendAndSaveIn1000)->Unit(benchmark::kMillisecond);

void BM_WriteRunWithoutLockIn1000(benchmark::State& state)
{
    FullFolder full(state);
    for (auto _ : state) {
        // The snapshot, then History.log rewritten from the list in memory.
        zel::ZELHistoryLog record;
        record.Record(1, full.folder.Dir(), full.show, "Run ended: OK", 1, full.diagnostics);
        zel::fs::WriteFileAtomically(full.history.HistoryFile(), full.history.HistoryBytes());
    }
}
BENCHMARK(BM_WriteRunWithoutLockIn1000)->Unit(benchmark::kMillisecond);

void BM_WriteFileOfTheSameSize(benchmark::State& state)
{
    UseEnglishFormats();
    BenchFolder folder;
    WriteHistory(folder, 1000);
    const std::string bytes = zel::fs::ReadFile(folder.File("History.log"), zel::fs::kLargestHistoryLog);
    for (auto _ : state)
        zel::fs::WriteFileAtomically(folder.File("copy.log"), bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteFileOfTheSameSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Loading and saving a large slide show (200 slides x 50 icons x 4 values) as
// text and as binary, each next to merely reading the same file's bytes, so
// the figures compare with the machine's own read speed. Every case reports
// MB/s of the file it handles.
#include "support/LargeShow.h"

#include "document/BlockParser.h"
#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "platform/modStringRes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The show's two files, written once into a private folder.
struct Files {
    std::filesystem::path folder;
    std::string text, binary;
    zel::SlideShow show;
    zel::CollectedDiagnostics diagnostics;  // of the saves, which the large show always passes

    Files() : show(zelbench::LargeShow())
    {
        zel::ResetResources();
        zel::SetResourceLanguage(1033);
        folder = std::filesystem::temp_directory_path() / ("zel-bench-document-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        text = (folder / "large.txt").string();
        binary = (folder / "large.bin").string();
        show.SaveToFile(text, diagnostics);
        show.SaveToBinary(binary, diagnostics);
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

void ReadRaw(benchmark::State& state, const std::string& file)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string content = zel::fs::ReadFile(file, zel::fs::kLargestSlideShow);
        bytes += content.size();
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void Load(benchmark::State& state, const std::string& file)
{
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file));
    zel::CollectedDiagnostics diagnostics;
    for (auto _ : state) {
        zel::SlideShow show;
        show.LoadFromFile(file, diagnostics);
        benchmark::DoNotOptimize(show.Slides().Count());
    }
    state.SetBytesProcessed(size * state.iterations());
}

// The block reader alone: read the file and walk its tokens, building no show.
void BM_TextTokens(benchmark::State& state)
{
    const std::string& file = TheFiles().text;
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file));
    for (auto _ : state) {
        zel::BlockParser parser;
        parser.OpenFile(file, false);
        int64_t tokens = 0;
        while (parser.GetToken() != zel::BlockParser::TokenEndFile)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(size * state.iterations());
}

void BM_TextRawRead(benchmark::State& state) { ReadRaw(state, TheFiles().text); }
void BM_TextLoad(benchmark::State& state) { Load(state, TheFiles().text); }
void BM_BinaryRawRead(benchmark::State& state) { ReadRaw(state, TheFiles().binary); }
void BM_BinaryLoad(benchmark::State& state) { Load(state, TheFiles().binary); }

// Building the file's bytes, and writing them out (atomic replace with fsync).
void BM_TextToBytes(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
        bytes += TheFiles().show.ToText().size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_BinaryToBytes(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
        bytes += TheFiles().show.ToBinary().size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_TextSave(benchmark::State& state)
{
    Files& files = TheFiles();
    const std::string out = (files.folder / "saved.txt").string();
    for (auto _ : state)
        files.show.SaveToFile(out, files.diagnostics);
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(out)) * state.iterations());
}

void BM_BinarySave(benchmark::State& state)
{
    Files& files = TheFiles();
    const std::string out = (files.folder / "saved.bin").string();
    for (auto _ : state)
        files.show.SaveToBinary(out, files.diagnostics);
    state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(out)) * state.iterations());
}

BENCHMARK(BM_TextRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

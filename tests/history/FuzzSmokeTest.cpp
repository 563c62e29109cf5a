// A short, deterministic run of what the fuzz target does: single-byte
// changes at every position of every seed go through the shared step, which
// reads the folder and checks that what loads is written back the same.
// (Every cut of a history file is covered by ZELHistoryTest.)
#include "HistoryTestSupport.h"

#include "fuzz/history/HistoryFuzzing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace zeltest;

std::vector<std::filesystem::path> Seeds()
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "history"))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            seeds.push_back(entry.path());
    return seeds;
}

using HistoryFuzzSmokeTest = HistoryTest;

TEST_F(HistoryFuzzSmokeTest, SeedByteChangesAreReadOrRefused)
{
    const zelfuzz::HistoryFuzzFolder folder;
    const auto seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::string changed = ReadBytes(seed);
        folder.Read(changed);
        for (size_t i = 0; i < changed.size(); ++i) {
            for (const char replacement : {'\xFF', '\n', '\r', '=', '\t', '\0'}) {
                const char original = changed[i];
                changed[i] = replacement;
                folder.Read(changed);
                changed[i] = original;
            }
        }
    }
}

} // namespace

// A short, deterministic run of what the fuzz targets do: every prefix of
// every seed file and single-byte changes at every position go through the
// text and the binary reader, which may refuse them only with a zel::Error.
#include "DocumentFuzzInputs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<std::filesystem::path> Seeds()
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(zeltest::DataDir() / "document"))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            seeds.push_back(entry.path());
    return seeds;
}

TEST(FuzzSmokeTest, SeedPrefixesAndByteChangesAreReadOrRefused)
{
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 2u);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const std::string bytes = zeltest::ReadBytes(seed);
        for (size_t length = 0; length <= bytes.size(); ++length) {
            zelfuzz::ReadAsBlockText(std::string_view(bytes).substr(0, length));
            zelfuzz::ReadAsBinary(std::string_view(bytes).substr(0, length));
        }
        std::string changed = bytes;
        for (size_t i = 0; i < changed.size(); ++i) {
            for (const char replacement : {'\xFF', '\x7F', '\n', '=', '\t', '\0'}) {
                const char original = changed[i];
                changed[i] = replacement;
                zelfuzz::ReadAsBlockText(changed);
                zelfuzz::ReadAsBinary(changed);
                changed[i] = original;
            }
        }
    }
}

} // namespace

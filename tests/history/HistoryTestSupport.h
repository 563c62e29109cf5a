// Fixtures the history tests share: a recording error sink, fixed regional
// date formats, collected diagnostics, and builders for history files and
// folders.
#pragma once

#include "history/HistoryErrorSink.h"
#include "platform/Diagnostics.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zeltest {

struct SignalledError {
    int32_t number;
    std::string source;
    std::string message;
};

class RecordingSink : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg) override
    {
        errors.push_back({nError, sSource, sMsg});
    }
    std::vector<SignalledError> errors;
};

// Sets the regional short-date and long-time patterns (decimal "."), and
// restores the environment when it goes away.
class RegionalScope {
public:
    explicit RegionalScope(const std::string& shortDate = "M/d/yyyy", const std::string& longTime = "h:mm:ss tt");

private:
    ScopedEnvironment m_environment;
};

// Base of the history fixtures: a private folder and settings store, a
// private user data folder (where runs that cannot be filed are spooled),
// English resource strings, fixed regional formats, collected diagnostics
// and SignalError reports.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The spool of the history folder `directory` for this test's user.
    std::filesystem::path SpoolOf(const std::string& directory) const;

    TempDir temp;
    TempDir userData;  // also holds the settings store
    ScopedEnvironment dataHome;
    RegionalScope regional;
    zel::CollectedDiagnostics diagnostics;
    RecordingSink sink;
};

// One Log block as the history writes it (CR LF line ends).
std::string LogBlock(int id, const std::string& name, const std::string& file, int tolerance,
                     const std::string& timestamp, const std::string& status = "OK");

// "BLOCK History", the blocks, "END".
std::string HistoryFile(const std::vector<std::string>& logBlocks);

// Turns "\n" into CR LF, so that fixtures can be written as raw strings.
std::string Crlf(const std::string& text);

// Writes a snapshot-like file with the given content and returns its path.
std::filesystem::path Touch(const std::filesystem::path& file, const std::string& content = "snapshot");

} // namespace zeltest

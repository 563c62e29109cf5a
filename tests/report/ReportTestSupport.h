// What the report tests share: a private folder and settings store with
// drive C: mapped to the examples, English texts, fixed regional settings,
// collected diagnostics, the FL-200 example run evaluated, and shows built
// in code.
#pragma once

#include "document/SlideShow.h"
#include "history/HistoryErrorSink.h"
#include "platform/Diagnostics.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zeltest {

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;

    void SetSetting(const std::string& key, const std::string& name, const std::string& value);
    // The example slide show with every report of its scenario applied.
    void LoadEvaluatedExample(zel::SlideShow& show);
    std::filesystem::path Path(const std::string& name) const { return dir / name; }

    TempDir dir;
    ScopedEnvironment environment;
    zel::CollectedDiagnostics diagnostics;  // what the code under test reports
};

// Folder problems a history reports, ignored: the tests check the outcome.
class IgnoredHistoryErrors : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t, const std::string&, const std::string&) override {}
};

// A show of `slides` slides with one icon each holding `valuesPerIcon`
// values whose statuses cycle 0, 1, 2, 3; the slides have no picture.
void BuildShow(zel::SlideShow& show, int slides, int valuesPerIcon);

} // namespace zeltest

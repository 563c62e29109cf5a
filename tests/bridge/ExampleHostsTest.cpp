// The two example hosts, run as a person would run them, so that they never
// go stale: the Python client plays the flange run over the bridge, the C++
// host runs the monitor in its own process.
#include "BridgeFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace zeltest;

TEST_F(BridgeTest, ThePythonHostPlaysTheFlangeRunOverTheBridge)
{
    const auto python = Start({ZEL_PYTHON3, (ExamplesDir() / "hosts" / "python" / "flange_host.py").string(),
                               "--zelmon", ZelmonProgram().string()});
    python->CloseInput();
    const std::vector<std::string> lines = python->RemainingLines();
    ASSERT_EQ(python->Wait(), 0) << python->Errors();
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(R"(<- MonitorRegisterEvents {"key": "Monitors\\ZELMonitor", "events": [11, 2], "object": 1})"));
    EXPECT_TRUE(has("-> report RUNOUT"));
    EXPECT_TRUE(has(R"(<- MonitorEventPost {"id": 2, "data": [11], "object": 1})"));
    EXPECT_EQ(lines.back(), "run outcome: out of tolerance");
    EXPECT_NE(ReadBytes(dir / "history" / "History.log").find("FL-200"), std::string::npos);
}

TEST_F(BridgeTest, TheCppHostRunsTheMonitorInItsOwnProcess)
{
    const auto host = Start({ZEL_EXAMPLE_HOST, kFlangeSettings});
    host->CloseInput();
    const std::vector<std::string> lines = host->RemainingLines();
    EXPECT_EQ(host->Wait(), 0) << host->Errors();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "registered Monitors\\ZELMonitor",
                         "event 8: 2 Monitors\\ZELMonitor",
                         "event 2: 11",
                         "event 8: 3 Monitors\\ZELMonitor",
                     }));
    EXPECT_NE(ReadBytes(dir / "history" / "History.log").find("FL-200"), std::string::npos);
}

TEST_F(BridgeTest, TheCppHostWithoutAScreenLogsItsMessageBoxesInsteadOfWaitingOnThem)
{
    // A part program whose slide show is missing: loading it raises two boxes.
    WriteBytes(dir / "part.ini", "[SlideShow]\r\nFile=C:\\Programs\\FL200\\NOSUCH.SLD\r\n");
    const auto host = Start({ZEL_EXAMPLE_HOST, Path("part.ini")});
    host->CloseInput();
    const std::vector<std::string> lines = host->RemainingLines();
    ASSERT_FALSE(HasFailure()) << "the host hung on a box nobody can answer";
    EXPECT_EQ(host->Wait(), 0) << host->Errors();
    EXPECT_EQ(lines.front(), "registered Monitors\\ZELMonitor");
    EXPECT_NE(host->Errors().find("Error at FileSystem.ReadFile: File not found: C:\\Programs\\FL200\\NOSUCH.SLD (drive "
                                  "C: is "),
              std::string::npos)
        << host->Errors();
}

} // namespace

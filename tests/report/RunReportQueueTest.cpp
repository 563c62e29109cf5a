// The reports the monitor writes after filing runs: only once the event loop
// runs again and a page per turn of it, from their own copy of the run, under
// a name of show, time and record ID, never over another file, finished when
// the queue goes, and a failure only shown in the error box.
#include "PdfTools.h"
#include "ReportTestSupport.h"

#include "history/ZELHistory.h"
#include "report/RunReportQueue.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zeltest {
namespace {

// Fixture that gives each test a history holding one record filed from a built two-slide show,
// plus the report file name that record should get.
class RunReportQueueTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Points XDG_DATA_HOME into the test folder, so data paths derived from it fall inside the
        // test's own folder.
        environment.Set("XDG_DATA_HOME", Path("data").string());
        std::filesystem::create_directories(historyDir);
        std::filesystem::create_directories(reportDir);
        int16_t maximum = 0;
        // A failed ASSERT here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(history.Initialize(errors, historyDir.string(), "Main history", maximum, diagnostics));
        show = std::make_unique<zel::SlideShow>();
        BuildShow(*show, 2, 4);
        // The name contains ':' and '?', so the expected file name depends on RunReportFileName
        // replacing them, as RunReportFileNameTest checks.
        show->SetName("FL-200: flange?");
        record = history.HistoryLogs().Append(*show, "Out of tolerance", 3, diagnostics);
        ASSERT_TRUE(history.SaveToFile(diagnostics));
        // Computed from the record itself, so the tests expect the same show, time and ID the
        // queue is given.
        name = zel::RunReportFileName(show->Name(), record->Timestamp(), record->ID());
    }

    // Returns bare file names, sorted, so comparisons do not depend on directory iteration order.
    std::vector<std::filesystem::path> Reports() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(reportDir))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Turns the event loop until the queue has written everything; returns the turns it took.
    static int RunUntilIdle(const zel::RunReportQueue& queue)
    {
        int turns = 0;
        // Capped at 1000 turns, so a queue that never goes idle fails the checks instead of
        // hanging the test.
        for (; !queue.Idle() && turns < 1000; ++turns)
            QCoreApplication::processEvents();
        return turns;
    }

    const std::filesystem::path historyDir = Path("history");
    const std::filesystem::path reportDir = Path("reports");
    IgnoredHistoryErrors errors;
    zel::ZELHistory history;
    std::unique_ptr<zel::SlideShow> show;
    std::shared_ptr<zel::ZELHistoryLog> record;
    std::string name;
};

TEST_F(RunReportQueueTest, WritesAPagePerTurnOfTheEventLoopFromItsOwnCopyOfTheRun)
{
    zel::RunReportQueue queue(diagnostics);
    queue.Add(*show, history, *record, reportDir.string());
    EXPECT_TRUE(Reports().empty()) << "written before the run's end was shown";
    // The next run replaces the show before the report is written.
    show.reset();
    EXPECT_GE(RunUntilIdle(queue), 4) << "the summary, two slides and the table, one turn each";
    ASSERT_EQ(Reports(), std::vector<std::filesystem::path>{name + ".pdf"});
    EXPECT_TRUE(diagnostics.Items().empty());

    // The same run again: a second file beside the first, which stays as it was.
    const std::string first = ReadBytes(reportDir / (name + ".pdf"));
    zel::SlideShow again;
    BuildShow(again, 1, 1);
    again.SetName("FL-200: flange?");
    queue.Add(again, history, *record, reportDir.string());
    RunUntilIdle(queue);
    // The same show name, time and ID give the same base name, so the second file gets the _2
    // suffix.
    EXPECT_EQ(Reports(), (std::vector<std::filesystem::path>{name + ".pdf", name + "_2.pdf"}));
    EXPECT_EQ(ReadBytes(reportDir / (name + ".pdf")), first);

    // From here on the test is skipped when the poppler tools are absent; the file checks above
    // have already run.
    ZEL_REQUIRE_PDF_TOOLS();
    const std::string text = PdfPageText(reportDir / (name + ".pdf"), 1);
    // The host name is read at run time, so the check holds on any machine.
    for (const std::string& expected : {std::string("FL-200: flange?"), std::string("Record 1 in Main history"),
                                       std::string("Out of tolerance"),
                                       QSysInfo::machineHostName().toStdString()})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Leaving the inner scope destroys the queue while one report is partly written and another has
// not started; both must be complete afterwards.
TEST_F(RunReportQueueTest, AQueueThatGoesFinishesItsReportsFirst)
{
    {
        zel::RunReportQueue queue(diagnostics);
        queue.Add(*show, history, *record, reportDir.string());
        QCoreApplication::processEvents();  // a page or two, not all
        queue.Add(*show, history, *record, reportDir.string());
    }
    EXPECT_EQ(Reports(), (std::vector<std::filesystem::path>{name + ".pdf", name + "_2.pdf"}));
    ZEL_REQUIRE_PDF_TOOLS();
    for (const auto& file : Reports()) {
        const auto info = ReadPdfInfo(reportDir / file);
        ASSERT_TRUE(info) << file;
        // Four pages each (summary, two slides, table), including the report interrupted after the
        // single processEvents.
        EXPECT_EQ(info->pages, 4) << file;
    }
}

TEST_F(RunReportQueueTest, MissingFolderIsShownInTheErrorBoxAndTouchesNothingElse)
{
    // The history file's bytes before the failing report, to show that the failure leaves the file
    // unchanged.
    const std::string historyFile = ReadBytes(historyDir / "History.log");
    const std::string missing = Path("no reports here").string();
    zel::RunReportQueue queue(diagnostics);
    queue.Add(*show, history, *record, missing);
    RunUntilIdle(queue);
    // Exactly one diagnostic, so the failure is reported once and no other problem is recorded.
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].title, "Error at RunReport");
    EXPECT_EQ(diagnostics.Items()[0].text, "The report folder " + missing + " does not exist.");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(ReadBytes(historyDir / "History.log"), historyFile);
    // The record's own file is still there after the failed report.
    EXPECT_TRUE(std::filesystem::exists(record->Filename()));
}

TEST(RunReportFileNameTest, NamesTheRunByShowTimeAndRecord)
{
    // 45429 days plus a fraction of a day: 14*3600 + 3*60 + 24 = 50604 seconds, and 50604/86400 ≈
    // 0.585694.
    constexpr double kTime = 45429 + (14 * 3600 + 3 * 60 + 24) / 86400.0;  // 2024-05-17 14:03:24
    const struct {
        const char* show;
        const char* name;
    } cases[] = {
        {"FL-200", "FL-200_2024-05-17_14-03-24_7"},
        {"A/B\\C:D*E?F\"G<H>I|J", "A_B_C_D_E_F_G_H_I_J"},
        {"Flansch Ø100", "Flansch Ø100_2024-05-17_14-03-24_7"},
        {"Line\none", "Line_one_2024-05-17_14-03-24_7"},
        {"Trailing. ", "Trailing_2024-05-17_14-03-24_7"},
        {"", "Run_2024-05-17_14-03-24_7"},
        {"...", "Run_2024-05-17_14-03-24_7"},
    };
    // Covers replacing forbidden and control characters, dropping a trailing dot and blank, and
    // using "Run" when nothing of the name is left ("" and "...").
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        // Only the leading part as long as the expected text is compared, so whatever follows it,
        // such as the time after the replaced characters, does not fail a case.
        EXPECT_EQ(zel::RunReportFileName(c.show, kTime, 7).substr(0, std::string(c.name).size()), c.name);
    }
}

} // namespace
} // namespace zeltest

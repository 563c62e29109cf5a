// zelmon report and zelmon history export end to end: the example run
// evaluated, filed and reported, its history exported, and the command lines
// they refuse. What the PDF and the table hold is tested with the report layer.
#include "ZelmonProcess.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zeltest {
namespace {

// Every test starts from the same state: the example show evaluated into a binary run.sld and
// filed twice, so the history folder holds records 1 and 2 with the same 27 values each.
class ReportCommandTest : public ZelmonTest {
protected:
    void SetUp() override
    {
        MapExampleDrive();
        const std::string show = (ExamplesDir() / "cmm/Programs/FL200/FL200.SLD").string();
        const std::string scenario = (ExamplesDir() / "scenarios/FL200.jsonl").string();
        // Both filings below read run.sld, so the evaluation has to succeed first;
        // ASSERT_EXIT_CODE ends SetUp, and with it the test, at the first failure.
        ASSERT_EXIT_CODE(Zelmon({"evaluate", show, scenario, "-o", Path("run.sld"), "--binary"}), 0);
        std::filesystem::create_directories(dir / "history");
        for (int run = 0; run < 2; ++run)
            ASSERT_EXIT_CODE(Zelmon({"history", "file", Path("history"), Path("run.sld")}), 0);
    }

    // rfind with start position 0 only matches at the very beginning, so this checks that the
    // file's bytes begin with the PDF header.
    static bool IsPdf(const std::filesystem::path& file) { return ReadBytes(file).rfind("%PDF-", 0) == 0; }
};

TEST_F(ReportCommandTest, ReportsAShowFileOrAHistoryRecord)
{
    const ProgramRun fromFile = Zelmon({"report", Path("run.sld"), "-o", Path("run.pdf"), "--station", "CMM 3"});
    EXPECT_EXIT_CODE(fromFile, 0);
    // The summary line names the output path as given, followed by the page count of the example
    // run.
    EXPECT_TRUE(fromFile.Prints(Path("run.pdf") + ": 6 pages"));
    EXPECT_TRUE(IsPdf(dir / "run.pdf"));

    // Record 2 is the second filing from SetUp; paper size and language are only checked for
    // acceptance here, not for their effect on the PDF.
    const ProgramRun fromRecord = Zelmon({"report", "--history", Path("history"), "--record", "2", "-o",
                                          Path("record.pdf"), "--size", "letter", "--language", "1031"});
    EXPECT_EXIT_CODE(fromRecord, 0);
    EXPECT_TRUE(IsPdf(dir / "record.pdf"));
}

TEST_F(ReportCommandTest, RefusesWhatItCannotReport)
{
    // Exit code 2 marks command-line mistakes found before any work, 1 marks failures during the
    // work; each message is matched as a fragment of standard error.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"no source", {"-o", "x.pdf"}, 2, "SHOW or --history DIR --record ID is required"},
        {"no output", {"run.sld"}, 2, "--output is required"},
        {"record without folder", {"run.sld", "-o", "x.pdf", "--record", "1"}, 2, "--record requires --history"},
        {"folder without record", {"--history", "history", "-o", "x.pdf"}, 2, "--history requires --record"},
        {"show and record", {"run.sld", "--history", "history", "--record", "1", "-o", "x.pdf"}, 2, "excludes"},
        {"unknown paper", {"run.sld", "-o", "x.pdf", "--size", "A3"}, 2, "A4 or Letter, not 'A3'"},
        {"no such record", {"--history", "history", "--record", "9", "-o", "x.pdf"}, 1, "has no record 9"},
        {"no such show", {"missing.sld", "-o", "x.pdf"}, 1, "Error 53"},
        {"no such folder for the PDF", {"run.sld", "-o", "nowhere/x.pdf"}, 1, "Error 76 at RunReport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"report"};
        // Show, PDF and history arguments become paths inside the test folder, so "nowhere/x.pdf"
        // points to a folder that does not exist there; values such as "A3" or "1" pass unchanged.
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument.ends_with(".sld") || argument.ends_with(".pdf") || argument == "history"
                                    ? Path(argument)
                                    : argument);
        const ProgramRun run = Zelmon(arguments);
        EXPECT_EXIT_CODE(run, c.exitCode);
        EXPECT_TRUE(run.Complains(c.message)) << run.err;
        // Checked after every case, since a refused report must leave no PDF behind at whatever
        // stage it failed.
        EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
    }
}

TEST_F(ReportCommandTest, ExportNamesAMissingSnapshotAndSaysSoInItsExitCode)
{
    const ProgramRun whole = Zelmon({"history", "export", Path("history")});
    EXPECT_EXIT_CODE(whole, 0);
    // One header line plus 27 value lines for each of the two filed records: 1 + 2 × 27 = 55.
    ASSERT_EQ(whole.Lines().size(), 1u + 2 * 27);
    EXPECT_TRUE(whole.Lines()[0].starts_with("record_id,timestamp,record_status,"));

    // Deleting record 1's snapshot leaves its entry in the log, so export still sees the record
    // but cannot read its values.
    std::filesystem::remove(dir / "history" / "Hst1.Log");
    const ProgramRun partial = Zelmon({"history", "export", Path("history"), "-o", Path("values.csv")});
    // Exit code 3 means the export finished with a record skipped, apart from both success and the
    // failure codes.
    EXPECT_EXIT_CODE(partial, 3);
    EXPECT_TRUE(partial.Complains("record 1 skipped: its snapshot " + (dir / "history" / "Hst1.Log").string()))
        << partial.err;
    EXPECT_TRUE(partial.Prints("1 record, 27 values"));
    const std::string csv = ReadBytes(dir / "values.csv");
    // The header plus the 27 values of record 2 alone: 1 + 27 = 28 newlines.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 27);
}

TEST_F(ReportCommandTest, ExportWritesPointsUnderGermanSettingsAndTakesIsoDates)
{
    ScopedEnvironment german;
    german.Set("ZELMON_DECIMAL", ",");
    // Both records fall inside this range, so the output holds every filed value, BORE's among
    // them.
    const ProgramRun run = Zelmon({"history", "export", Path("history"), "--from", "2000-01-01", "--to", "2999-12-31"});
    EXPECT_EXIT_CODE(run, 0);
    // BORE's diameter: the number with a point, the display text with the comma, quoted.
    EXPECT_TRUE(run.Prints(",BORE,BORE,,3,0,110.021,\"110,021\",0\r\n")) << run.out;

    // A range that matches no record is still a success, exit code 0.
    EXPECT_EXIT_CODE(Zelmon({"history", "export", Path("history"), "--from", "2999-01-01"}), 0);
    const ProgramRun reversed = Zelmon({"history", "export", Path("history"), "--from", "2024-05-02", "--to", "2024-05-01"});
    // A start later than the end is a usage error, exit code 2, not an empty export.
    EXPECT_EXIT_CODE(reversed, 2);
    // Only YYYY-MM-DD is taken, whatever the decimal setting says; a regional date is refused with
    // exit code 2.
    const ProgramRun regional = Zelmon({"history", "export", Path("history"), "--from", "1.5.2024"});
    EXPECT_EXIT_CODE(regional, 2);
    EXPECT_TRUE(regional.Complains("a date YYYY-MM-DD")) << regional.err;
}

} // namespace
} // namespace zeltest

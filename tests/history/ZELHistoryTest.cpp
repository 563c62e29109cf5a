#include "history/ZELHistory.h"

#include "HistoryTestSupport.h"
#include "document/SlideShow.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

using namespace zeltest;
namespace stdfs = std::filesystem;

class ZELHistoryTest : public HistoryTest {
protected:
    std::string Dir() const { return temp.Path().string(); }
    stdfs::path HistoryLog() const { return temp / "History.log"; }

    // Reports to the fixture's diagnostics; the three-argument form lets a test collect messages
    // of its own.
    bool Open(const std::string& historyText, int16_t maximum = 20) { return Open(historyText, maximum, diagnostics); }
    bool Open(const std::string& historyText, int16_t maximum, zel::Diagnostics& reportTo)
    {
        WriteBytes(HistoryLog(), historyText);
        return folder.Initialize(sink, Dir(), "Line 1", maximum, reportTo);
    }

    void Append(const std::string& name)
    {
        zel::SlideShow show;
        show.Initialize();
        show.SetName(name);
        folder.HistoryLogs().Append(show, "OK", 1, diagnostics);
    }

    void FileRuns(int count)
    {
        for (int run = 1; run <= count; ++run) {
            Append("Run " + std::to_string(run));
            // Saving after each Append makes each run's record reach History.log before the next
            // run is added.
            folder.SaveToFile(diagnostics);
        }
    }

    zel::ZELHistory folder;
};

TEST_F(ZELHistoryTest, FolderWithoutHistoryFileIsEmptyAndTheFirstRunCreatesIt)
{
    int16_t maximum = 20;
    // Blanks around the directory and title are trimmed. A folder without History.log counts as an
    // empty, usable history, and the file is only created by the first save.
    ASSERT_TRUE(folder.Initialize(sink, "  " + Dir() + "  ", "  Line 1 ", maximum, diagnostics));
    EXPECT_EQ(folder.Directory(), Dir());
    EXPECT_EQ(folder.Title(), "Line 1");
    EXPECT_EQ(folder.HistoryLogs().Count(), 0);
    EXPECT_FALSE(stdfs::exists(HistoryLog()));

    FileRuns(1);
    // 27 bytes is "BLOCK History\r\n" (15) plus "\tBLOCK Log\r\n" (12), so a record opens the file
    // right after the History line.
    EXPECT_EQ(ReadBytes(HistoryLog()).substr(0, 27), "BLOCK History\r\n\tBLOCK Log\r\n");
}

TEST_F(ZELHistoryTest, ThreeRunsAreWrittenNewestFirstAndReadBackTheSame)
{
    ASSERT_TRUE(Open(HistoryFile({})));
    FileRuns(3);

    zel::ZELHistory reread;
    int16_t maximum = 20;
    ASSERT_TRUE(reread.Initialize(sink, Dir(), "", maximum, diagnostics));
    const auto& logs = reread.HistoryLogs();
    ASSERT_EQ(logs.Count(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        const auto& written = *folder.HistoryLogs().Item(i);
        const auto& read = *logs.Item(i);
        // Newest first means position 1 holds run 3, so the ID and the name number are 4 - i, and
        // every other field must match what was written, the timestamp exactly.
        EXPECT_EQ(read.ID(), 4 - i);
        EXPECT_EQ(read.Name(), "Run " + std::to_string(4 - i));
        EXPECT_EQ(read.Filename(), written.Filename());
        EXPECT_EQ(read.Status(), written.Status());
        EXPECT_EQ(read.Tolerance(), written.Tolerance());
        EXPECT_EQ(read.Timestamp(), written.Timestamp());
    }
    // HistoryBytes must match the bytes on disk exactly.
    EXPECT_EQ(reread.HistoryBytes(), ReadBytes(HistoryLog()));
}

TEST_F(ZELHistoryTest, HistoryFileOfAnotherInstallationReadsBackByteForByte)
{
    // Code page 1252 text (an é), CR LF, a midnight timestamp without its time.
    const auto golden = ReadBytes(DataDir() / "history" / "History.log");
    ASSERT_TRUE(Open(golden));
    ASSERT_EQ(folder.HistoryLogs().Count(), 3);
    // The name is held in a different encoding from the file's code page 1252 bytes, yet
    // HistoryBytes must give back the file byte for byte.
    EXPECT_EQ(folder.HistoryLogs().Item(2)->Name(), "Carter \xC3\xA9tanche");
    EXPECT_EQ(folder.HistoryBytes(), golden);
    EXPECT_TRUE(diagnostics.Items().empty());
}

TEST_F(ZELHistoryTest, FilesThatStillLoad)
{
    const auto run = LogBlock(1, "a", "Hst1.Log", 1, "3/5/2024 1:00:00 PM");
    const auto run2 = LogBlock(2, "b", "Hst2.Log", 1, "3/5/2024 2:00:00 PM");
    const struct {
        const char* name;
        std::string text;
        int32_t records;
        int messages;
    } cases[] = {
        {"empty history", Crlf("BLOCK History\nEND\n"), 0, 0},
        {"letter case and comments", Crlf("; history\nblock history\n\n" ) + run + "end\r\n", 1, 0},
        {"final END missing", "BLOCK History\r\n" + run + run2, 2, 0},
        {"lone LF line ends", "BLOCK History\n\tBLOCK Log\n\t\tID=1\n\tEND\nEND\n", 1, 0},
        {"key line in the History block", Crlf("BLOCK History\n\tTITLE=x\n") + run + "END\r\n", 1, 1},
    };
    // The same folder is initialized again for each case, and each case collects its own messages.
    // All of these files load, and only a key line directly in the History block is reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zel::CollectedDiagnostics shown;
        EXPECT_TRUE(Open(c.text, 20, shown));
        EXPECT_EQ(folder.HistoryLogs().Count(), c.records);
        ASSERT_EQ(static_cast<int>(shown.Items().size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(shown.Items()[0].text, zel::FormatResString(30088, {"History", "TITLE"}));
        }
    }
}

TEST_F(ZELHistoryTest, MalformedFilesMakeTheFolderUnusableWithoutAnyMessage)
{
    const auto run = LogBlock(1, "a", "Hst1.Log", 1, "3/5/2024 1:00:00 PM");
    const struct {
        const char* name;
        std::string text;
        int32_t number;
    } cases[] = {
        {"slide show file", Crlf("BLOCK SlideShow\nEND\n"), 1001},
        {"key before the first block", Crlf("NAME=x\nBLOCK History\nEND\n"), 1001},
        {"block of another type inside", Crlf("BLOCK History\n\tBLOCK Slide\n\tEND\nEND\n"), 1001},
        {"block inside a record", Crlf("BLOCK History\n\tBLOCK Log\n\t\tBLOCK Log\nEND\n"), 1001},
        {"text after the last END", "BLOCK History\r\n" + run + "END\r\nBLOCK History\r\n", 1001},
        {"line of no kind", "BLOCK History\r\n" + run + "END X\r\n", 5000},
        {"bad ID", Crlf("BLOCK History\n\tBLOCK Log\n\t\tID=x\n\tEND\nEND\n"), 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file makes Initialize return false and keeps the failure in LoadError with the
        // case's number; nothing reaches the sink or the diagnostics.
        EXPECT_FALSE(Open(c.text));
        ASSERT_TRUE(folder.LoadError().has_value());
        EXPECT_EQ(folder.LoadError()->Number(), c.number);
    }
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_TRUE(diagnostics.Items().empty());
}

TEST_F(ZELHistoryTest, TimestampOfAnotherDateFormatEndsTheReading)
{
    {
        // Inside the scope, timestamps are read and written in the day.month.year form, so the
        // saved file holds that form.
        RegionalScope german("dd.MM.yyyy", "HH:mm:ss");
        ASSERT_TRUE(Open(HistoryFile({LogBlock(1, "a", "Hst1.Log", 1, "13.05.2024 14:00:00")})));
        folder.SaveToFile(diagnostics);
    }
    folder = zel::ZELHistory();
    int16_t maximum = 20;
    // Read again after the scope, that form no longer parses, and the folder fails with error 13
    // kept in LoadError.
    EXPECT_FALSE(folder.Initialize(sink, Dir(), "", maximum, diagnostics));
    ASSERT_TRUE(folder.LoadError().has_value());
    EXPECT_EQ(folder.LoadError()->Number(), 13);
}

TEST_F(ZELHistoryTest, MissingDirectoryIsSignalledAsError5000)
{
    const std::string gone = (temp / "gone").string();
    // The message names the folder as the settings give it, blanks around it dropped.
    for (const auto& [directory, named] :
         {std::pair{gone, gone}, std::pair{std::string(), std::string()}, std::pair{std::string("   "), std::string()}}) {
        SCOPED_TRACE(directory);
        RecordingSink reports;
        int16_t maximum = 20;
        EXPECT_FALSE(folder.Initialize(reports, directory, "", maximum, diagnostics));
        ASSERT_EQ(reports.errors.size(), 1u);
        EXPECT_EQ(reports.errors[0].number, 5000);
        EXPECT_EQ(reports.errors[0].source, zel::GetResString(30142));
        EXPECT_EQ(reports.errors[0].message, zel::FormatResString(30140, {named}));
    }
}

TEST_F(ZELHistoryTest, MaximumOfZeroOrBelowBecomes20ForTheCallerToo)
{
    // Initialize takes the maximum by reference: 0 and -3 become 20 both in the folder and in the
    // caller's variable, while positive values are kept.
    for (const auto& [given, kept] : {std::pair<int16_t, int16_t>{0, 20}, {-3, 20}, {1, 1}, {35, 35}}) {
        int16_t maximum = given;
        ASSERT_TRUE(folder.Initialize(sink, Dir(), "", maximum, diagnostics));
        EXPECT_EQ(maximum, kept);
        EXPECT_EQ(folder.HistoryLogs().Maximum(), kept);
    }
}

// Lets writes grow a file only up to `bytes` while it exists, as a full disk would.
class FileSizeLimit {
public:
    // Lowers only the soft limit and ignores SIGXFSZ, so a write past the limit fails with an
    // error instead of ending the process. The old limit and handler are saved for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so no write in between can meet a low limit
        // while SIGXFSZ has its default action.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ZELHistoryTest, HistoryFileThatCannotBeWrittenStaysWholeAndTheRunWaitsForTheNextFiling)
{
    ASSERT_TRUE(Open(HistoryFile({})));
    FileRuns(2);
    const auto before = ReadBytes(HistoryLog());

    {
        FileSizeLimit diskFull(before.size());  // a third record does not fit; the run's own files do
        // Append itself writes the history here. The write fails, and the run is kept in memory
        // and in the spool folder that the message names.
        Append("Run 3");
    }
    // The file must keep its earlier bytes, not a partly written version.
    EXPECT_EQ(ReadBytes(HistoryLog()), before);
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    const auto& box = diagnostics.Items().back();
    EXPECT_TRUE(box.text.ends_with("\r\n" + HistoryLog().string())) << box.text;
    EXPECT_NE(box.text.find("kept in " + SpoolOf(Dir()).string()), std::string::npos) << box.text;
    EXPECT_TRUE(box.title.starts_with("Error at ")) << box.title;
    EXPECT_EQ(box.kind, zel::DiagnosticKind::FileError);  // shown with the information icon
    // After the failure, SaveToFile without a new run returns false.
    EXPECT_FALSE(folder.SaveToFile(diagnostics));
    for (const auto& entry : stdfs::directory_iterator(temp.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "temporary file left behind";

    // The next save writes the waiting Run 3 together with Run 4, so all four records read back
    // newest first.
    Append("Run 4");
    EXPECT_TRUE(folder.SaveToFile(diagnostics));
    zel::ZELHistory reread;
    int16_t maximum = 20;
    ASSERT_TRUE(reread.Initialize(sink, Dir(), "", maximum, diagnostics));
    std::vector<std::string> names;
    for (int32_t i = 1; i <= reread.HistoryLogs().Count(); ++i)
        names.push_back(reread.HistoryLogs().Item(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Run 4", "Run 3", "Run 2", "Run 1"}));
}

TEST_F(ZELHistoryTest, SaveIntoAVanishedFolderIsShownNotRaised)
{
    const auto sub = temp / "sub";
    stdfs::create_directories(sub);
    int16_t maximum = 20;
    ASSERT_TRUE(folder.Initialize(sink, sub.string(), "", maximum, diagnostics));
    // The folder disappears after Initialize, so the save must fail while writing.
    stdfs::remove_all(sub);
    // The failure must come out as one diagnostic rather than an exception.
    EXPECT_NO_THROW(folder.SaveToFile(diagnostics));
    EXPECT_EQ(diagnostics.Items().size(), 1u);
}

TEST_F(ZELHistoryTest, HistoryFileCutAtAnyByteLoadsWhatItHoldsOrFailsCleanly)
{
    ASSERT_TRUE(Open(HistoryFile({})));
    FileRuns(3);
    const auto whole = ReadBytes(HistoryLog());

    // Each prefix length from 0 to the full size is read by a fresh folder. Each must either load
    // at most the three records or fail with LoadError set.
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        zel::ZELHistory cut;
        int16_t maximum = 20;
        WriteBytes(HistoryLog(), whole.substr(0, length));
        if (cut.Initialize(sink, Dir(), "", maximum, diagnostics))
            EXPECT_LE(cut.HistoryLogs().Count(), 3);
        else
            EXPECT_TRUE(cut.LoadError().has_value());
    }
    // The last pass wrote the whole file back, so a full read must find all three records.
    zel::ZELHistory full;
    int16_t maximum = 20;
    ASSERT_TRUE(full.Initialize(sink, Dir(), "", maximum, diagnostics));
    EXPECT_EQ(full.HistoryLogs().Count(), 3);
}

} // namespace

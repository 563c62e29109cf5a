/*
 * Tests a single ZELHistoryLog run record in four ways: reading its Log block from a BlockParser,
 * writing it back through a BlockWriter, recording a new run with a binary snapshot, and Destroy.
 * Destroy removes the record's snapshot only when it lies directly in the record's own folder.
 * LoadRecord wraps a key body in a Log block and reads it the way a history file would. Saved
 * writes the record inside a History block and strips that outer block, so only the record's own
 * lines remain for comparison.
 */
#include "history/ZELHistoryLog.h"

#include "HistoryTestSupport.h"
#include "document/BlockParser.h"
#include "document/BlockWriter.h"
#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace zeltest;
namespace stdfs = std::filesystem;

// Timestamps count days, with the time of day as a fraction: 14:07:09 is 50829 seconds, and 50829
// / 86400 ≈ 0.5883 is added to the whole-day part.
constexpr double k20240305_140709 = 45356.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

// Reads the record from a Log block given without its BLOCK line, reporting to diagnostics.
zel::ZELHistoryLog LoadRecord(zel::Diagnostics& diagnostics, const std::string& body, const std::string& folder = {})
{
    zel::BlockParser parser;
    // The parser must return the block start first, so that LoadFromFile begins inside the Log
    // block; Crlf turns the \n line ends into CR LF.
    parser.OpenBytes(Crlf("\tBLOCK Log\n" + body), "History.log");
    EXPECT_EQ(parser.GetToken(), zel::BlockParser::TokenStartBlock);
    // An empty folder gives a record that belongs to no folder, whose Destroy deletes nothing.
    zel::ZELHistoryLog record(folder);
    record.Initialize();
    record.LoadFromFile(parser, diagnostics);
    return record;
}

// The record's block as the history file holds it, one level deep.
std::string Saved(const zel::ZELHistoryLog& record)
{
    zel::BlockWriter writer;
    writer.BeginBlock("History");
    record.SaveToFile(writer);
    writer.EndBlock();
    const std::string bytes = writer.TakeBytes();
    // The 15 and 5 are the byte lengths of those two lines (13 + 2 and 3 + 2).
    return bytes.substr(15, bytes.size() - 15 - 5);  // without "BLOCK History\r\n" and "END\r\n"
}

bool IsAboutNow(double oleDate)
{
    zel::ZELHistoryLog fresh;
    // A freshly built record's Timestamp serves as the current time; 5 seconds are 5 / 86400 of a
    // day.
    return std::fabs(fresh.Timestamp() - oleDate) < 5.0 / 86400.0;
}

using ZELHistoryLogTest = HistoryTest;

TEST_F(ZELHistoryLogTest, LoadsEveryKeyAndWritesTheEightLinesBack)
{
    const std::string block = "\t\tID=7\n\t\tNAME=Flange  A\n\t\tSTATUS=Run ended: warning\n"
                              "\t\tFILE=C:\\Hist\\Hst7.Log\n\t\tTOLERANCE=2\n"
                              "\t\tTIMESTAMP=3/5/2024 2:07:09 PM\n\tEND\n";
    const auto record = LoadRecord(diagnostics, block);
    EXPECT_EQ(record.ID(), 7);
    EXPECT_EQ(record.Name(), "Flange  A");
    EXPECT_EQ(record.Status(), "Run ended: warning");
    EXPECT_EQ(record.Filename(), "C:\\Hist\\Hst7.Log");
    EXPECT_EQ(record.Tolerance(), 2);
    EXPECT_DOUBLE_EQ(record.Timestamp(), k20240305_140709);
    EXPECT_TRUE(diagnostics.Items().empty());

    // Writing must reproduce the block exactly: the six keys in this order, the double space in
    // NAME and the time format, which with the BLOCK and END lines makes eight lines.
    EXPECT_EQ(Saved(record), Crlf("\tBLOCK Log\n" + block));
}

TEST_F(ZELHistoryLogTest, UnknownKeyIsShownOnceAndTheOtherKeysLoad)
{
    // REMARK is reported once through the diagnostics, formatted with the block kind and the key,
    // and reading goes on to NAME.
    const auto record = LoadRecord(diagnostics, "\t\tID=3\n\t\tREMARK=x\n\t\tNAME=Shaft\n\tEND\n");
    EXPECT_EQ(record.ID(), 3);
    EXPECT_EQ(record.Name(), "Shaft");
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, zel::FormatResString(30088, {"HistoryLog Value", "REMARK"}));
    EXPECT_EQ(diagnostics.Items()[0].title, zel::GetResString(30089));
}

TEST_F(ZELHistoryLogTest, BlockCutByTheEndOfTheFileKeepsWhatWasRead)
{
    // With no END line, reading stops at the end of input and keeps ID and NAME, while FILE,
    // TOLERANCE and TIMESTAMP keep their initial values.
    const auto record = LoadRecord(diagnostics, "\t\tID=4\n\t\tNAME=Cut");
    EXPECT_EQ(record.ID(), 4);
    EXPECT_EQ(record.Name(), "Cut");
    EXPECT_EQ(record.Filename(), "");
    EXPECT_EQ(record.Tolerance(), 0);
    EXPECT_TRUE(IsAboutNow(record.Timestamp()));  // a missing TIMESTAMP stays at the reading time
}

TEST_F(ZELHistoryLogTest, BadBlocksAndValuesRaiseAndEndTheReading)
{
    // Each bad input must make LoadFromFile raise a zel::Error with the case's number; only the
    // nested-block case is also checked for its source.
    const struct {
        const char* name;
        std::string body;
        int32_t number;
    } cases[] = {
        {"nested block", "\t\tID=1\n\t\tBLOCK Value\n\t\tEND\n\tEND\n", 1001},
        {"ID not a number", "\t\tID=abc\n\tEND\n", 13},
        {"ID beyond 16 bits", "\t\tID=40000\n\tEND\n", 6},
        {"TOLERANCE not a number", "\t\tTOLERANCE=red\n\tEND\n", 13},
        {"TIMESTAMP not a date", "\t\tTIMESTAMP=yesterday\n\tEND\n", 13},
        {"TIMESTAMP empty", "\t\tTIMESTAMP=\n\tEND\n", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadRecord(diagnostics, c.body);
            ADD_FAILURE() << "no error raised";
        } catch (const zel::Error& error) {
            EXPECT_EQ(error.Number(), c.number);
            if (c.number == 1001) {
                EXPECT_EQ(error.Source(), "History.LoadFromFile");
            }
        }
    }
}

TEST_F(ZELHistoryLogTest, RecordWritesTheBinarySnapshotNamedAfterTheID)
{
    zel::SlideShow show;
    show.Initialize();
    show.SetName("Gear housing");
    const std::string folder = temp.Path().string();

    zel::ZELHistoryLog record;
    // Record fills every field from its arguments and the show, and writes the show as a binary
    // file named Hst<ID>.Log in the given folder.
    record.Record(12, folder, show, "Run ended: OK", 1, diagnostics);

    EXPECT_EQ(record.ID(), 12);
    EXPECT_EQ(record.Filename(), (temp.Path() / "Hst12.Log").string());
    EXPECT_EQ(record.Name(), "Gear housing");
    EXPECT_EQ(record.Status(), "Run ended: OK");
    EXPECT_EQ(record.Tolerance(), 1);
    EXPECT_TRUE(IsAboutNow(record.Timestamp()));
    // Converted to seconds the timestamp must be whole, so Record keeps no fraction of a second.
    EXPECT_DOUBLE_EQ(record.Timestamp() * 86400.0, std::round(record.Timestamp() * 86400.0));

    zel::SlideShow snapshot;
    snapshot.Initialize();
    // Loading the snapshot back shows that it was written in binary form and holds the show's
    // name.
    snapshot.LoadFromFile(record.Filename(), diagnostics);
    EXPECT_TRUE(snapshot.Binary());
    EXPECT_EQ(snapshot.Name(), "Gear housing");
}

TEST_F(ZELHistoryLogTest, LineBreakInANameIsWrittenAsASpaceSoTheFileStaysReadable)
{
    zel::SlideShow show;
    show.Initialize();
    show.SetName("Line one\r\nline two");
    zel::ZELHistoryLog record;
    record.Record(1, temp.Path().string(), show, "OK", 1, diagnostics);

    // CR and LF each become a space, which is why the name gets two spaces and the NAME key stays
    // on one line.
    EXPECT_NE(Saved(record).find("\t\tNAME=Line one  line two\r\n"), std::string::npos);
}

TEST_F(ZELHistoryLogTest, DestroyDeletesOnlyAFileOfItsOwnFolder)
{
    const stdfs::path folder = temp / "hist";
    const stdfs::path elsewhere = temp / "other";
    stdfs::create_directories(folder / "sub");
    stdfs::create_directories(elsewhere);

    const struct {
        const char* name;
        stdfs::path file;     // what FILE= names
        bool deleted;
    } cases[] = {
        {"read-only snapshot in the folder", Touch(folder / "Hst1.Log"), true},
        {"file of another folder", Touch(elsewhere / "Hst2.Log"), false},
        {"path climbing out of the folder", folder / ".." / "other" / "Hst3.Log", false},
        {"file in a subfolder", Touch(folder / "sub" / "Hst4.Log"), false},
        {"a folder inside the folder", folder / "sub", false},
    };
    // Case 3's climbing path resolves to other/Hst3.Log, which is created only here; if it still
    // exists afterwards, Destroy left it alone.
    Touch(elsewhere / "Hst3.Log");
    // Read-only access must not stop the deletion of a snapshot that lies in the folder.
    stdfs::permissions(folder / "Hst1.Log", stdfs::perms::owner_read);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = LoadRecord(diagnostics, "\t\tFILE=" + c.file.string() + "\n\tEND\n", folder.string());
        record.Destroy();
        // Only a file directly in the folder is deleted; files in a subfolder or outside, paths
        // through "..", and the subfolder itself all remain.
        EXPECT_EQ(stdfs::exists(c.file), !c.deleted);
    }
}

TEST_F(ZELHistoryLogTest, DestroyRemovesALinkButNotWhatItPointsTo)
{
    const stdfs::path folder = temp / "hist";
    stdfs::create_directories(folder);
    const auto target = Touch(temp / "precious.dat");
    stdfs::create_symlink(target, folder / "Hst1.Log");

    LoadRecord(diagnostics, "\t\tFILE=" + (folder / "Hst1.Log").string() + "\n\tEND\n", folder.string()).Destroy();
    // symlink_status checks the link itself rather than what it points to.
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(folder / "Hst1.Log")));
    EXPECT_TRUE(stdfs::exists(target));
}

TEST_F(ZELHistoryLogTest, DestroyOfAMissingFileOrWithoutAFolderDoesNothing)
{
    const std::string folder = temp.Path().string();
    const std::string missing = (temp / "Hst9.Log").string();
    // A FILE that does not exist must not make Destroy raise.
    EXPECT_NO_THROW(LoadRecord(diagnostics, "\t\tFILE=" + missing + "\n\tEND\n", folder).Destroy());

    const auto kept = Touch(temp / "Hst8.Log");
    LoadRecord(diagnostics, "\t\tFILE=" + kept.string() + "\n\tEND\n").Destroy();  // record of no folder
    EXPECT_TRUE(stdfs::exists(kept));
}

} // namespace

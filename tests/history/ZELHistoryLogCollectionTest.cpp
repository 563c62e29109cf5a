/*
 * Exercises ZELHistoryLogCollection, the list of run records that a ZELHistory loads from its
 * History.log. The fixture writes a history file into the temporary folder, initializes a
 * ZELHistory on it and works on the collection that folder owns, appending runs of a SlideShow
 * named Bracket. Records are ordered newest first and indexed from one. Append picks an ID, writes
 * a snapshot Hst<ID>.Log and drops the oldest records to stay within the maximum. The tests check
 * ID reuse, which snapshot files are deleted or left alone, and reading order.
 */
#include "history/ZELHistoryLogCollection.h"

#include "HistoryTestSupport.h"
#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace zeltest;
namespace stdfs = std::filesystem;

// Lists IDs from position 1 to Count, so newest first.
std::vector<int> IDs(const zel::ZELHistoryLogCollection& logs)
{
    std::vector<int> ids;
    for (int32_t i = 1; i <= logs.Count(); ++i)
        ids.push_back(logs.Item(i)->ID());
    return ids;
}

class ZELHistoryLogCollectionTest : public HistoryTest {
protected:
    ZELHistoryLogCollectionTest()
    {
        show.Initialize();
        show.SetName("Bracket");
    }

    // Path of the snapshot for an ID, named the way Append names its files in the temporary
    // folder.
    std::string Snapshot(int id) const { return (temp / ("Hst" + std::to_string(id) + ".Log")).string(); }

    // A record whose snapshot exists, for the folder's history file.
    std::string Filed(int id, const std::string& timestamp)
    {
        // The snapshot gets recognizable content so later checks can tell whether a new run
        // overwrote or deleted it.
        Touch(Snapshot(id), "old run " + std::to_string(id));
        return LogBlock(id, "Bracket", Snapshot(id), 1, timestamp);
    }

    // Opens the temporary folder with the given history file and maximum.
    zel::ZELHistoryLogCollection& Open(int16_t maximum, const std::vector<std::string>& blocks)
    {
        // The maximum is passed on as a variable because Initialize may replace it, as
        // ZELHistoryTest shows for values of zero or below.
        WriteBytes(temp / "History.log", HistoryFile(blocks));
        EXPECT_TRUE(folder.Initialize(sink, temp.Path().string(), "", maximum, diagnostics));
        // The returned reference belongs to folder and lives as long as the fixture.
        return folder.HistoryLogs();
    }

    zel::SlideShow show;
    zel::ZELHistory folder;
};

TEST_F(ZELHistoryLogCollectionTest, FirstRunOfAnEmptyFolderGetsID1)
{
    auto& logs = Open(20, {});
    const auto record = logs.Append(show, "OK", 1, diagnostics);
    ASSERT_EQ(logs.Count(), 1);
    EXPECT_EQ(logs.Item(1), record);
    EXPECT_EQ(record->ID(), 1);
    EXPECT_EQ(record->Filename(), Snapshot(1));
    // The new snapshot must begin with the seven signature bytes the tests expect of a written
    // slide show file.
    EXPECT_EQ(ReadBytes(Snapshot(1)).substr(0, 7), "VROFILE");
}

TEST_F(ZELHistoryLogCollectionTest, FullFolderDropsTheOldestAndReusesTheLowestFreeID)
{
    // Records load sorted by timestamp, newest first, so the positions hold IDs 3, 1 and 2, and
    // Item(3), which is ID 2, is the oldest.
    auto& logs = Open(3, {Filed(3, "3/5/2024 3:00:00 PM"), Filed(1, "3/5/2024 2:00:00 PM"),
                          Filed(2, "3/5/2024 1:00:00 PM")});
    const auto dropped = logs.Item(3);

    // With 3 records and a maximum of 3, the oldest is dropped, and its ID, now the lowest free
    // one, goes to the new run at position 1.
    logs.Append(show, "OK", 1, diagnostics);
    EXPECT_EQ(IDs(logs), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(logs.Item(1)->Filename(), Snapshot(2));
    EXPECT_EQ(ReadBytes(Snapshot(2)).substr(0, 7), "VROFILE");  // the old run's file is gone, the new one took its name
    EXPECT_EQ(ReadBytes(Snapshot(1)), "old run 1");
    EXPECT_EQ(dropped->ID(), 2);  // a record still held elsewhere stays readable
}

TEST_F(ZELHistoryLogCollectionTest, MaximumOfOneKeepsOnlyTheNewestRun)
{
    auto& logs = Open(1, {Filed(1, "3/5/2024 1:00:00 PM")});
    for (int run = 0; run < 3; ++run) {
        logs.Append(show, "OK", 1, diagnostics);
        EXPECT_EQ(IDs(logs), std::vector<int>{1});
    }
    EXPECT_EQ(ReadBytes(Snapshot(1)).substr(0, 7), "VROFILE");
}

// Records beyond a lowered maximum survive loading. The next Append trims to maximum - 1, here
// only the newest (ID 5), and deletes the snapshots of 2, 3 and 4. The new run then takes ID 1,
// the lowest ID not in use.
TEST_F(ZELHistoryLogCollectionTest, LoweredMaximumKeepsEveryRecordUntilTheNextRun)
{
    auto& logs = Open(2, {Filed(5, "3/5/2024 5:00:00 PM"), Filed(4, "3/5/2024 4:00:00 PM"),
                          Filed(3, "3/5/2024 3:00:00 PM"), Filed(2, "3/5/2024 2:00:00 PM")});
    EXPECT_EQ(logs.Count(), 4);

    logs.Append(show, "OK", 1, diagnostics);
    EXPECT_EQ(IDs(logs), (std::vector<int>{1, 5}));
    for (int id : {2, 3, 4})
        EXPECT_FALSE(stdfs::exists(Snapshot(id))) << id;
    EXPECT_TRUE(stdfs::exists(Snapshot(5)));
}

TEST_F(ZELHistoryLogCollectionTest, RecordsReadBackNewestFirstAndEqualTimesInFileOrder)
{
    // The result is newest first: both 12 PM records (2 then 5, in file order), then the 11 AM
    // pair (3, 4), then ID 1, so equal times keep their file order.
    auto& logs = Open(20, {LogBlock(1, "a", Snapshot(1), 1, "3/5/2024 10:00:00 AM"),
                           LogBlock(2, "b", Snapshot(2), 1, "3/5/2024 12:00:00 PM"),
                           LogBlock(3, "c", Snapshot(3), 1, "3/5/2024 11:00:00 AM"),
                           LogBlock(4, "d", Snapshot(4), 1, "3/5/2024 11:00:00 AM"),
                           LogBlock(5, "e", Snapshot(5), 1, "3/5/2024 12:00:00 PM")});
    EXPECT_EQ(IDs(logs), (std::vector<int>{2, 5, 3, 4, 1}));
}

TEST_F(ZELHistoryLogCollectionTest, ShowWithoutABinaryFormIsFiledWithoutSnapshotAndItsErrorShown)
{
    auto& logs = Open(20, {});
    show.SetName(std::string(40000, 'x'));  // longer than a binary text can be
    const auto record = logs.Append(show, "OK", 1, diagnostics);
    // The record is still appended under its planned file name, but no snapshot is written, and
    // exactly one diagnostic names that path.
    EXPECT_EQ(logs.Count(), 1);
    EXPECT_EQ(record->Filename(), Snapshot(1));
    EXPECT_FALSE(stdfs::exists(Snapshot(1)));
    ASSERT_EQ(diagnostics.Items().size(), 1u);
    EXPECT_NE(diagnostics.Items()[0].text.find(Snapshot(1)), std::string::npos);
}

TEST_F(ZELHistoryLogCollectionTest, NewRunNeitherTakesNorDeletesASnapshotThatAKeptRecordNames)
{
    const struct {
        const char* name;
        int16_t maximum;
        std::vector<std::pair<int, std::string>> records;  // ID and snapshot name, newest first
        int newID;
        std::vector<std::string> untouched;  // snapshots that keep their old run
    } cases[] = {
        {"a record's file has another number", 20, {{1, "Hst2.Log"}}, 3, {"Hst2.Log"}},
        {"the same file in other letter case", 20, {{1, "hst2.log"}, {3, "Hst3.Log"}}, 4, {"hst2.log", "Hst3.Log"}},
        {"the dropped record's file is a kept one's", 2, {{1, "Hst1.Log"}, {2, "Hst1.Log"}}, 2, {"Hst1.Log"}},
    };
    int folderNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const stdfs::path directory = temp / ("case" + std::to_string(++folderNumber));
        stdfs::create_directories(directory);
        std::vector<std::string> blocks;
        // Hours count down from 11, so records listed newest first also load in that order.
        int hour = 11;
        for (const auto& [id, file] : c.records) {
            Touch(directory / file, "old run " + file);
            blocks.push_back(LogBlock(id, "old", (directory / file).string(), 1,
                                      "3/5/2024 " + std::to_string(hour--) + ":00:00 AM"));
        }
        WriteBytes(directory / "History.log", HistoryFile(blocks));
        zel::ZELHistory opened;
        int16_t maximum = c.maximum;
        ASSERT_TRUE(opened.Initialize(sink, directory.string(), "", maximum, diagnostics));

        EXPECT_EQ(opened.HistoryLogs().Append(show, "OK", 1, diagnostics)->ID(), c.newID);
        for (const auto& file : c.untouched)
            EXPECT_EQ(ReadBytes(directory / file), "old run " + file);
    }
}

TEST_F(ZELHistoryLogCollectionTest, RetentionNeverDeletesAFileOutsideTheFolder)
{
    const stdfs::path other = temp / "other";
    stdfs::create_directories(other);
    const auto precious = Touch(other / "Hst1.Log", "someone else's file");

    // The record's FILE points outside the folder; with a maximum of 1 it is dropped, yet the file
    // it names must survive.
    auto& logs = Open(1, {LogBlock(1, "tampered", precious.string(), 1, "3/5/2024 1:00:00 PM")});
    logs.Append(show, "OK", 1, diagnostics);
    EXPECT_EQ(logs.Count(), 1);
    EXPECT_EQ(ReadBytes(precious), "someone else's file");
}

TEST_F(ZELHistoryLogCollectionTest, ItemOutsideOneToCountIsError9AndTerminateLeavesTheFiles)
{
    auto& logs = Open(20, {Filed(1, "3/5/2024 1:00:00 PM")});
    // 0, 2 and -1 all lie outside 1..Count (Count is 1), and each must raise error 9 instead of
    // returning.
    for (int32_t index : {0, 2, -1}) {
        try {
            logs.Item(index);
            ADD_FAILURE() << index;
        } catch (const zel::Error& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }
    // Terminate empties the list but leaves the snapshot files on disk.
    logs.Terminate();
    EXPECT_EQ(logs.Count(), 0);
    EXPECT_TRUE(stdfs::exists(Snapshot(1)));
}

} // namespace

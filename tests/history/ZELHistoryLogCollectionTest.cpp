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

    std::string Snapshot(int id) const { return (temp / ("Hst" + std::to_string(id) + ".Log")).string(); }

    // A record whose snapshot exists, for the folder's history file.
    std::string Filed(int id, const std::string& timestamp)
    {
        Touch(Snapshot(id), "old run " + std::to_string(id));
        return LogBlock(id, "Bracket", Snapshot(id), 1, timestamp);
    }

    // Opens the temporary folder with the given history file and maximum.
    zel::ZELHistoryLogCollection& Open(int16_t maximum, const std::vector<std::string>& blocks)
    {
        WriteBytes(temp / "History.log", HistoryFile(blocks));
        EXPECT_TRUE(folder.Initialize(sink, temp.Path().string(), "", maximum));
        return folder.HistoryLogs();
    }

    zel::SlideShow show;
    zel::ZELHistory folder;
};

TEST_F(ZELHistoryLogCollectionTest, FirstRunOfAnEmptyFolderGetsID1)
{
    auto& logs = Open(20, {});
    const auto record = logs.Append(show, "OK", 1);
    ASSERT_EQ(logs.Count(), 1);
    EXPECT_EQ(logs.Item(1), record);
    EXPECT_EQ(record->ID(), 1);
    EXPECT_EQ(record->Filename(), Snapshot(1));
    EXPECT_EQ(ReadBytes(Snapshot(1)).substr(0, 7), "VROFILE");
}

TEST_F(ZELHistoryLogCollectionTest, FullFolderDropsTheOldestAndReusesTheLowestFreeID)
{
    auto& logs = Open(3, {Filed(3, "3/5/2024 3:00:00 PM"), Filed(1, "3/5/2024 2:00:00 PM"),
                          Filed(2, "3/5/2024 1:00:00 PM")});
    const auto dropped = logs.Item(3);

    logs.Append(show, "OK", 1);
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
        logs.Append(show, "OK", 1);
        EXPECT_EQ(IDs(logs), std::vector<int>{1});
    }
    EXPECT_EQ(ReadBytes(Snapshot(1)).substr(0, 7), "VROFILE");
}

TEST_F(ZELHistoryLogCollectionTest, LoweredMaximumKeepsEveryRecordUntilTheNextRun)
{
    auto& logs = Open(2, {Filed(5, "3/5/2024 5:00:00 PM"), Filed(4, "3/5/2024 4:00:00 PM"),
                          Filed(3, "3/5/2024 3:00:00 PM"), Filed(2, "3/5/2024 2:00:00 PM")});
    EXPECT_EQ(logs.Count(), 4);

    logs.Append(show, "OK", 1);
    EXPECT_EQ(IDs(logs), (std::vector<int>{1, 5}));
    for (int id : {2, 3, 4})
        EXPECT_FALSE(stdfs::exists(Snapshot(id))) << id;
    EXPECT_TRUE(stdfs::exists(Snapshot(5)));
}

TEST_F(ZELHistoryLogCollectionTest, RecordsReadBackNewestFirstAndEqualTimesInFileOrder)
{
    auto& logs = Open(20, {LogBlock(1, "a", Snapshot(1), 1, "3/5/2024 10:00:00 AM"),
                           LogBlock(2, "b", Snapshot(2), 1, "3/5/2024 12:00:00 PM"),
                           LogBlock(3, "c", Snapshot(3), 1, "3/5/2024 11:00:00 AM"),
                           LogBlock(4, "d", Snapshot(4), 1, "3/5/2024 11:00:00 AM"),
                           LogBlock(5, "e", Snapshot(5), 1, "3/5/2024 12:00:00 PM")});
    EXPECT_EQ(IDs(logs), (std::vector<int>{2, 5, 3, 4, 1}));
}

TEST_F(ZELHistoryLogCollectionTest, RunWhoseSnapshotCannotBeWrittenIsShownAndFiledAnyway)
{
    auto& logs = Open(20, {});
    stdfs::remove_all(temp.Path());
    const auto record = logs.Append(show, "OK", 1);
    EXPECT_EQ(logs.Count(), 1);
    EXPECT_EQ(record->Filename(), Snapshot(1));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_NE(boxes.Requests()[0].text.find(Snapshot(1)), std::string::npos);
}

TEST_F(ZELHistoryLogCollectionTest, RetentionNeverDeletesAFileOutsideTheFolder)
{
    const stdfs::path other = temp / "other";
    stdfs::create_directories(other);
    const auto precious = Touch(other / "Hst1.Log", "someone else's file");

    auto& logs = Open(1, {LogBlock(1, "tampered", precious.string(), 1, "3/5/2024 1:00:00 PM")});
    logs.Append(show, "OK", 1);
    EXPECT_EQ(logs.Count(), 1);
    EXPECT_EQ(ReadBytes(precious), "someone else's file");
}

TEST_F(ZELHistoryLogCollectionTest, ItemOutsideOneToCountIsError9AndTerminateLeavesTheFiles)
{
    auto& logs = Open(20, {Filed(1, "3/5/2024 1:00:00 PM")});
    for (int32_t index : {0, 2, -1}) {
        try {
            logs.Item(index);
            ADD_FAILURE() << index;
        } catch (const zel::Error& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }
    logs.Terminate();
    EXPECT_EQ(logs.Count(), 0);
    EXPECT_TRUE(stdfs::exists(Snapshot(1)));
}

} // namespace

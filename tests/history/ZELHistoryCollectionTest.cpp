/*
 * Checks how ZELHistoryCollection builds its list of history folders from registry settings. The
 * ZelStation key gives the primary folder, its title and HistoryMaxParts. The ZelStation\Historys
 * subkey lists further folders by a count and numbered Directory and Title values. Each test
 * writes the keys with WriteKey, calls Initialize with the fixture's sink and diagnostics, then
 * inspects the items (indexed from 1), FindHistory and the errors the sink recorded. Initialize
 * returns false whenever no history should be kept, and the tests check whether that happens
 * silently or with reported errors.
 */
#include "history/ZELHistoryCollection.h"

#include "HistoryTestSupport.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using namespace zeltest;
namespace stdfs = std::filesystem;

using Values = std::map<std::string, std::string>;

// Creates the key and stores each pair of the map as a string value under it.
void WriteKey(const std::string& key, const Values& values)
{
    zel::RegEntry entry;
    entry.CreateKey(key);
    for (const auto& [name, value] : values)
        entry.SetString(name, value);
}

class ZELHistoryCollectionTest : public HistoryTest {
protected:
    // A history folder below the temporary folder, created unless told otherwise.
    std::string Folder(const std::string& name, bool create = true) const
    {
        if (create)
            stdfs::create_directories(temp / name);
        return (temp / name).string();
    }

    // Walks positions 1 to Count, because items are indexed from one, and keeps collection order.
    std::vector<std::string> Directories() const
    {
        std::vector<std::string> directories;
        for (int32_t i = 1; i <= folders.Count(); ++i)
            directories.push_back(folders.Item(i)->Directory());
        return directories;
    }

    zel::ZELHistoryCollection folders;
};

TEST_F(ZELHistoryCollectionTest, HistoryMaxPartsReadsItsFirstFieldWith20AsDefault)
{
    // Only the text before the first '|' is read: "15|x" gives 15, while empty text, non-numbers,
    // negatives and 99999 (too large for int16_t) all fall back to 20; 1 is kept.
    const struct {
        const char* text;
        int16_t maximum;
    } cases[] = {{"15|x", 15}, {"", 20}, {"abc", 20}, {"-3", 20}, {"1", 1}, {"99999", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The key is rewritten and a fresh collection built in each pass, so one case's result
        // cannot carry into the next.
        WriteKey("ZelStation", {{"HistoryDirectory", Folder("main")}, {"HistoryMaxParts", c.text}});
        zel::ZELHistoryCollection built;
        ASSERT_TRUE(built.Initialize(sink, diagnostics));
        EXPECT_EQ(built.Item(1)->HistoryLogs().Maximum(), c.maximum);
    }
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(ZELHistoryCollectionTest, HistoryIsOffWithoutADirectoryOrWithMaximumZero)
{
    // An empty HistoryDirectory or a maximum of zero, also as the first field of "0|5", turns
    // history off: Initialize returns false with nothing reported, unlike a folder that is named
    // but absent.
    const Values cases[] = {
        {{"HistoryDirectory", ""}},
        {{"HistoryDirectory", Folder("main")}, {"HistoryMaxParts", "0"}},
        {{"HistoryDirectory", Folder("main")}, {"HistoryMaxParts", "0|5"}},
    };
    for (const auto& values : cases) {
        WriteKey("ZelStation", values);
        zel::ZELHistoryCollection built;
        EXPECT_FALSE(built.Initialize(sink, diagnostics));
        EXPECT_EQ(built.Count(), 0);
    }
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(ZELHistoryCollectionTest, NoStationKeyMeansNoHistory)
{
    // No registry key is written here, so Initialize finds no station settings and returns false
    // without reporting anything.
    EXPECT_FALSE(folders.Initialize(sink, diagnostics));
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(ZELHistoryCollectionTest, MissingPrimaryFolderIsSignalledTwice)
{
    WriteKey("ZelStation", {{"HistoryDirectory", Folder("gone", false)}});
    EXPECT_FALSE(folders.Initialize(sink, diagnostics));
    // A named but absent primary folder produces two reports, one naming the folder and one
    // general message, both with number 5000 and the same source text.
    ASSERT_EQ(sink.errors.size(), 2u);
    EXPECT_EQ(sink.errors[0].message, zel::FormatResString(30140, {Folder("gone", false)}));
    EXPECT_EQ(sink.errors[1].message, zel::GetResString(30141));
    for (const auto& error : sink.errors) {
        EXPECT_EQ(error.number, 5000);
        EXPECT_EQ(error.source, zel::GetResString(30142));
    }
}

TEST_F(ZELHistoryCollectionTest, UnreadablePrimaryHistoryIsSignalledOnceAsUnusable)
{
    WriteKey("ZelStation", {{"HistoryDirectory", Folder("main")}});
    WriteBytes(temp / "main" / "History.log", "BLOCK SlideShow\r\nEND\r\n");
    EXPECT_FALSE(folders.Initialize(sink, diagnostics));
    // A History.log holding a block of another type makes the folder unusable; only the general
    // message is reported, not the folder-not-found one.
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].message, zel::GetResString(30141));
}

TEST_F(ZELHistoryCollectionTest, FurtherFoldersFollowInOrderEachDirectoryOnce)
{
    const auto primary = Folder("main");
    WriteBytes(stdfs::path(Folder("broken")) / "History.log", "not a history\r\n");
    WriteKey("ZelStation", {{"HistoryDirectory", primary}, {"HistoryTitle", " Main "}, {"HistoryMaxParts", "5"}});
    WriteKey("ZelStation\\Historys", {{"NumberOfHistorys", "8"},
                                      {"Directory1", primary},                    // the primary again
                                      {"Directory2", Folder("Main")},             // differs in letter case only
                                      {"Title2", "Upper"},
                                      {"Directory3", Folder("missing", false)},   // reported, left out
                                      {"Directory4", Folder("broken")},           // left out silently
                                      {"Directory5", Folder("line2")},
                                      {"Title5", "Line 2"},
                                      {"Directory7", Folder("after-the-gap")}});  // Directory6 empty ends the list
    // The primary stays first. Directory1 repeats it and is skipped, and the letter-case variant
    // counts as another folder. The missing and broken folders are dropped, and the gap at
    // Directory6 stops reading before the count of 8 is reached. So three folders remain and only
    // the missing one is reported.
    ASSERT_TRUE(folders.Initialize(sink, diagnostics));
    EXPECT_EQ(Directories(), (std::vector<std::string>{primary, Folder("Main"), Folder("line2")}));
    EXPECT_EQ(folders.Item(1)->Title(), "Main");
    EXPECT_EQ(folders.Item(3)->Title(), "Line 2");
    // Further folders take the primary's HistoryMaxParts, here 5.
    EXPECT_EQ(folders.Item(3)->HistoryLogs().Maximum(), 5);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].message, zel::FormatResString(30140, {Folder("missing", false)}));
}

TEST_F(ZELHistoryCollectionTest, ListKeyWithoutANumericCountMeansNoHistory)
{
    // Without NumberOfHistorys, or with a non-numeric one, Initialize returns false even though
    // the primary folder itself is valid.
    for (const Values& list : {Values{{"Directory1", "x"}}, Values{{"NumberOfHistorys", "some"}}}) {
        WriteKey("ZelStation", {{"HistoryDirectory", Folder("main")}});
        WriteKey("ZelStation\\Historys", list);
        zel::ZELHistoryCollection built;
        EXPECT_FALSE(built.Initialize(sink, diagnostics));
    }
}

TEST_F(ZELHistoryCollectionTest, FindHistoryMatchesDirectoryAndTitleWhereGiven)
{
    const auto primary = Folder("main");
    const auto second = Folder("second");
    WriteKey("ZelStation", {{"HistoryDirectory", primary}, {"HistoryTitle", "Main"}});
    WriteKey("ZelStation\\Historys", {{"NumberOfHistorys", "1"}, {"Directory1", second}, {"Title1", "Second"}});
    ASSERT_TRUE(folders.Initialize(sink, diagnostics));

    const struct {
        std::string directory, title;
        int32_t position;  // 0: none
    } cases[] = {
        {"", "", 1},           {second, "", 2},         {"", "Second", 2}, {second, "Second", 2},
        {second, "Main", 0},   {Folder("other", false), "", 0}, {"", "main", 0},
    };
    // An empty directory or title matches any folder, so ("", "") finds the primary. Fields that
    // are given must all match, titles compare with letter case ("main" misses "Main"), and an
    // unknown folder finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory + " | " + c.title);
        const auto found = folders.FindHistory(c.directory, c.title);
        if (c.position == 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, folders.Item(c.position));
    }
}

} // namespace

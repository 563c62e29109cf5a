#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/SettingsStore.h"
#include "platform/modStringRes.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace zel;

namespace {

using zeltest::ErrorOf;

// Values written through RegEntry are checked in the store under this prefix.
constexpr const char* kBase = "SOFTWARE\\Carvell\\";

class RegEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("ZELMON_HOME", std::string(ZEL_SOURCE_DIR) + "/resources/catalogs").Unset("ZELMON_CODEPAGE");
        SetResourceLanguage(1033);
    }
    void TearDown() override { UnloadResources(); }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
};

TEST_F(RegEntryTest, StringsAndBooleansRoundTrip)
{
    RegEntry entry;
    entry.CreateKey("ZelStation");
    entry.SetString("HistoryTitle", "Linie 3 Ж Maß");
    entry.SetBoolean("FullScreen", true);
    // Ж has no code-page byte and reads back as ?, while ß round-trips.
    EXPECT_EQ(entry.GetString("historytitle"), "Linie 3 ? Maß") << "names are case-insensitive, text in the code page";
    EXPECT_EQ(entry.GetString("FullScreen"), "true");
    EXPECT_TRUE(entry.GetBoolean("FULLSCREEN"));
    entry.SetBoolean("FullScreen", false);
    EXPECT_EQ(entry.GetString("FullScreen"), "false");

    // Names come back sorted and in their stored spelling.
    EXPECT_EQ(entry.ValueNames(), (std::vector<std::string>{"FullScreen", "HistoryTitle"}));
    // Setting an empty string removes the value from the store; reading it then gives "" and
    // false.
    entry.SetString("HistoryTitle", "");
    EXPECT_FALSE(SettingsStore::Current().GetValue(std::string(kBase) + "ZelStation", "HistoryTitle").has_value());
    EXPECT_EQ(entry.GetString("HistoryTitle"), "");
    EXPECT_FALSE(entry.GetBoolean("HistoryTitle"));
}

TEST_F(RegEntryTest, GetBooleanReadsOnlyTheFalseWordsAsFalse)
{
    RegEntry entry;
    entry.CreateKey("Flags");
    // Only "no", "false" and "0", in any case, read as false; any other text, even " 0" or "00",
    // is true.
    const std::pair<const char*, bool> cases[] = {
        {"No", false}, {"no", false}, {"NO", false}, {"False", false}, {"0", false},
        {"true", true}, {"1", true},   {"yes", true}, {"on", true},     {" 0", true}, {"x", true}, {"00", true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        entry.SetString("Flag", text);
        EXPECT_EQ(entry.GetBoolean("Flag"), expected);
    }
    EXPECT_FALSE(entry.GetBoolean("Missing"));
}

TEST_F(RegEntryTest, DataLimitsAndTrailingZero)
{
    RegEntry entry;
    entry.CreateKey("Limits");
    auto& store = SettingsStore::Current();
    const std::string key = std::string(kBase) + "Limits";
    // One trailing zero byte is dropped on reading, while a zero inside the data is kept.
    store.SetValue(key, "WithZero", std::string("abc\0", 4));
    store.SetValue(key, "Embedded", std::string("a\0b", 3));
    EXPECT_EQ(entry.GetString("WithZero"), "abc");
    EXPECT_EQ(entry.GetString("Embedded"), std::string("a\0b", 3));

    entry.SetString("Exact", std::string(255, 'x'));
    EXPECT_EQ(entry.GetString("Exact"), std::string(255, 'x')) << "written without a terminating zero";
    // 256 bytes is over the limit, and reading gives "".
    entry.SetString("TooLong", std::string(256, 'x'));
    EXPECT_EQ(entry.GetString("TooLong"), "");
    std::string accents;
    // The limit counts code-page bytes, so 255 é pass although they take 510 bytes in UTF-8.
    for (int i = 0; i < 255; ++i)
        accents += "é";  // 255 bytes in the code page, 510 in UTF-8
    entry.SetString("Accents", accents);
    EXPECT_EQ(entry.GetString("Accents"), accents);
}

TEST_F(RegEntryTest, CreateKeyCreatesEveryMissingKeyAndLeavesTheLastOpen)
{
    RegEntry entry;
    entry.CreateKey("A");
    // The existing A is matched in any case, B and C are created, and C stays open for the
    // SetString below.
    entry.CreateKey("a\\B\\C");
    entry.SetString("V", "in C");
    EXPECT_TRUE(entry.TestKey("A\\B"));
    EXPECT_TRUE(entry.TestKey("A\\b\\c"));
    EXPECT_EQ(SettingsStore::Current().GetValue(std::string(kBase) + "A\\B\\C", "v"), "in C");

    // A 256-character key name fails in CreateInternal with kBlockSyntax.
    const Error tooLong = ErrorOf([&] { entry.CreateKey("A\\" + std::string(256, 'k')); });
    EXPECT_EQ(tooLong.Number(), err::kBlockSyntax);
    EXPECT_EQ(tooLong.Source(), "RegEntry.CreateInternal");
    EXPECT_EQ(entry.GetString("V"), "") << "a failed CreateKey leaves no key open";
}

TEST_F(RegEntryTest, OpenKeyOfAMissingKeyRaises5001AndClosesTheKey)
{
    RegEntry entry;
    entry.CreateKey("Present");
    entry.SetString("V", "x");
    // After the failure the entry has no open key, so reads give "" and writes and deletes do
    // nothing without raising.
    const Error error = ErrorOf([&] { entry.OpenKey("Missing\\Key"); });
    EXPECT_EQ(error.Number(), err::kKeyNotOpened);
    EXPECT_EQ(error.Source(), "RegEntry.OpenInternal");
    EXPECT_EQ(error.Description(), "The settings key Missing\\Key cannot be opened. It does not exist; create it by "
                                   "setting a value in it: zelmon reg set 'Missing\\Key' NAME VALUE");
    EXPECT_EQ(entry.GetString("V"), "");
    entry.SetString("V", "ignored without a key");  // nothing happens, nothing raised
    entry.DeleteValue("V");
    std::vector<std::string> names;
    // Query returns the size of the vector, and with no key open nothing is appended to the empty
    // vector.
    EXPECT_EQ(entry.Query(names), 0);
    EXPECT_FALSE(entry.TestKey("Missing"));
}

TEST_F(RegEntryTest, QueryAppendsSubkeysInNameOrder)
{
    RegEntry entry;
    // gamma\deep and Other show that only direct subkeys of Mon are listed.
    for (const char* key : {"Mon\\beta", "Mon\\Alpha", "Mon\\gamma\\deep", "Mon\\Ärger", "Other"})
        entry.CreateKey(key);
    entry.OpenKey("Mon");
    std::vector<std::string> names = {"kept"};
    // Names are appended after "kept", and the count includes it, so 1 + 4 = 5; Ärger comes after
    // the ASCII names.
    EXPECT_EQ(entry.Query(names), 5);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Alpha", "beta", "gamma", "Ärger"}));
    entry.OpenKey("Mon\\Alpha");
    // Alpha has no subkeys, so the vector keeps its 5 entries and 5 is returned.
    EXPECT_EQ(entry.Query(names), 5) << "no subkeys: the previous count";
}

TEST_F(RegEntryTest, WritingAKeyDeletedMeanwhileRaises5002)
{
    RegEntry entry;
    entry.CreateKey("Gone");
    // The key is removed directly in the store while the entry still holds it open, so the next
    // write fails with kValueNotWritten.
    SettingsStore::Current().DeleteKey(std::string(kBase) + "Gone");
    const Error error = ErrorOf([&] { entry.SetString("Name", "x"); });
    EXPECT_EQ(error.Number(), err::kValueNotWritten);
    EXPECT_EQ(error.Source(), "RegEntry.SetValue");
    EXPECT_EQ(error.Description(), "The setting Name cannot be written.");
}

TEST_F(RegEntryTest, AFileThatIsNotAStoreIsReportedAndLeftAlone)
{
    // The test holds only if the store uses registry.db in m_temp; here that file holds plain
    // text.
    const auto file = m_temp / "registry.db";
    const std::string garbage = "this is a text file, not a settings store\n" + std::string(5000, 'z');
    zeltest::WriteBytes(file, garbage);

    RegEntry entry;
    // TestKey reports false instead of raising.
    EXPECT_FALSE(entry.TestKey("ZelStation"));
    const Error open = ErrorOf([&] { entry.OpenKey("ZelStation"); });
    EXPECT_EQ(open.Number(), err::kKeyNotOpened);
    EXPECT_NE(open.Description().find("not a settings database"), std::string::npos) << open.Description();
    const Error create = ErrorOf([&] { entry.CreateKey("ZelStation"); });
    EXPECT_EQ(create.Number(), err::kBlockSyntax);
    EXPECT_NE(create.Description().find(file.string()), std::string::npos) << create.Description();
    // None of the calls rewrote or replaced the file.
    EXPECT_EQ(zeltest::ReadBytes(file), garbage);
}

TEST_F(RegEntryTest, SeveralProcessesWritingOneStoreLoseNothing)
{
    const std::string file = (m_temp / "registry.db").string();
    constexpr int kProcesses = 3;
    constexpr int kWrites = 60;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Each child opens its own SettingsStore on the file and never touches the parent's.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A connection of its own: nothing opened by the parent is used here.
            int status = 0;
            try {
                SettingsStore store(file);
                for (int i = 0; i < kWrites; ++i) {
                    // Each process fills its own P key and also writes its own Last value in the
                    // shared parent key, so separate keys and one common key are written at once.
                    const std::string key = "SOFTWARE\\Carvell\\Shared\\P" + std::to_string(p);
                    store.CreateKey(key);
                    store.SetValue(key, "V" + std::to_string(i), std::to_string(i));
                    store.SetValue("SOFTWARE\\Carvell\\Shared", "Last" + std::to_string(p), std::to_string(i));
                }
            } catch (...) {
                // Any exception becomes exit status 1, which the parent checks.
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Every child must exit normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegEntry entry;
    entry.OpenKey("Shared");
    std::vector<std::string> names;
    // Shared holds exactly the three P subkeys.
    EXPECT_EQ(entry.Query(names), kProcesses);
    for (int p = 0; p < kProcesses; ++p) {
        // The last write of each process, 59, must be the stored value.
        EXPECT_EQ(entry.GetString("Last" + std::to_string(p)), std::to_string(kWrites - 1));
        // All 60 values of each process must be present.
        EXPECT_EQ(SettingsStore::Current().Values("SOFTWARE\\Carvell\\Shared\\P" + std::to_string(p)).size(),
                  static_cast<size_t>(kWrites));
    }
}

} // namespace

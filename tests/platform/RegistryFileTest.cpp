/*
 * Tests RegistryFile, which exports keys of a SettingsStore below SOFTWARE\Carvell as
 * registry-editor text and imports such text back. Export output is compared byte for byte. Import
 * is checked for the version 5 UTF-16 form, the REGEDIT4 code-page form, and key and value
 * deletions. It must also be all or nothing: any bad line raises kValueNotWritten naming that line
 * and leaves the store unchanged.
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_env.Unset("ZELMON_CODEPAGE"); }
    SettingsStore& Store() { return SettingsStore::Current(); }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
};

TEST_F(RegistryFileTest, ExportWritesKeysInFullAndImportReadsThemBack)
{
    RegEntry entry;
    entry.CreateKey("ZelStation");
    entry.SetString("HistoryDirectory", "C:\\History \"main\"");
    entry.SetString("Title", "Maß");
    entry.CreateKey("ZelStation\\Monitors\\M1");
    entry.SetString("Notes", "two\r\nlines");
    // An empty value name is the key's default value, which is exported as @.
    Store().SetValue("SOFTWARE\\Carvell\\ZelStation\\Monitors\\M1", "", "default");

    // The key is found in any case but exported in its stored spelling, under full
    // HKEY_LOCAL_MACHINE paths.
    const std::string exported = RegistryFile::Export(Store(), "zelstation");
    // Each key gets its own header even without values, as Monitors does, and @ comes first.
    // Backslashes and quotes are escaped. Notes holds CR and LF, so it is written as hex(1), its
    // UTF-16LE bytes ending in a zero pair.
    EXPECT_EQ(exported, "Windows Registry Editor Version 5.00\r\n\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\ZelStation]\r\n"
                        "\"HistoryDirectory\"=\"C:\\\\History \\\"main\\\"\"\r\n"
                        "\"Title\"=\"Maß\"\r\n"
                        "\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\ZelStation\\Monitors]\r\n"
                        "\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\ZelStation\\Monitors\\M1]\r\n"
                        "@=\"default\"\r\n"
                        "\"Notes\"=hex(1):74,00,77,00,6f,00,0d,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00\r\n"
                        "\r\n");

    // The test relies on the store following this new TempDir, so the import starts from an empty
    // store.
    zeltest::TempDir other;  // a fresh store
    const auto summary = RegistryFile::Import(SettingsStore::Current(), exported, "x.reg");
    // Three keys (ZelStation, Monitors, M1) and four values, @ included.
    EXPECT_EQ(summary.keys, 3);
    EXPECT_EQ(summary.values, 4);
    EXPECT_EQ(RegistryFile::Export(SettingsStore::Current(), "ZelStation"), exported);

    // Exporting a key that does not exist raises Error.
    EXPECT_THROW(RegistryFile::Export(SettingsStore::Current(), "Missing"), Error);
}

TEST_F(RegistryFileTest, ImportReadsRegeditFormsAndDeletions)
{
    RegEntry entry;
    entry.CreateKey("Old\\Below");
    entry.CreateKey("Keep");
    entry.SetString("Gone", "x");
    entry.SetString("Stays", "y");

    // UTF-16 as the registry editor writes it, with a continued hex line.
    std::string utf16 = "\xFF\xFE";
    // A zero after each byte turns this ASCII and Latin-1 text into UTF-16LE, so \xE4 becomes E4
    // 00, which is ä.
    for (const char c : std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                                    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Old]\r\n"
                                    "[hkey_local_machine\\software\\carvell\\Keep]\r\n"
                                    "\"Gone\"=-\r\n"
                                    "; a comment\r\n"
                                    "\"Hex\"=hex(1):41,00,\\\r\n  42,00,00,00\r\n"
                                    "\"Umlaut\"=\"\xE4\"\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    RegistryFile::Import(Store(), utf16, "utf16.reg");
    // A [-key] line removes the key together with everything below it.
    EXPECT_FALSE(entry.TestKey("Old"));
    EXPECT_FALSE(entry.TestKey("Old\\Below"));
    entry.OpenKey("Keep");
    // "Gone"=- deletes only that value, so Stays remains.
    EXPECT_EQ(entry.GetString("Gone"), "");
    EXPECT_EQ(entry.GetString("Stays"), "y");
    // The hex line continued by a backslash is joined: 41 00 42 00 gives AB, and the final 00 00
    // is the terminator.
    EXPECT_EQ(entry.GetString("Hex"), "AB");
    EXPECT_EQ(entry.GetString("Umlaut"), "ä");

    // REGEDIT4 files are in the code page.
    RegistryFile::Import(Store(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Keep]\n\"Cp\"=\"Ma\xDF\"\n", "4.reg");
    // \xDF is read in the code page and stored as ß.
    EXPECT_EQ(entry.GetString("Cp"), "Maß");
}

TEST_F(RegistryFileTest, ABadFileChangesNothing)
{
    RegEntry entry;
    entry.CreateKey("Keep");
    entry.SetString("Value", "before");
    // An empty key name exports everything below the base, which serves as the snapshot compared
    // after each case.
    const std::string before = RegistryFile::Export(Store(), "");
    const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
    // These valid lines come before each fault, so a partial import would show up as Value
    // changing or New appearing.
    const std::string keep = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Keep]\r\n\"Value\"=\"after\"\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\New]\r\n";
    const struct {
        const char* name;
        std::string file;
        int line;
    } cases[] = {
        {"no header", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\X]\r\n", 1},
        {"empty file", "", 1},
        {"binary garbage", std::string("\x00\x01\x02\xFF\xFE", 5), 1},
        {"key outside the base", header + keep + "[HKEY_CURRENT_USER\\Software]\r\n", 6},
        {"base prefix only", header + keep + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CarvellX]\r\n", 6},
        {"dword value", header + keep + "\"N\"=dword:00000001\r\n", 6},
        {"value before any key", header + "\"N\"=\"x\"\r\n", 3},
        {"unclosed quote", header + keep + "\"N\"=\"x\r\n", 6},
        {"text after the quote", header + keep + "\"N\"=\"x\" y\r\n", 6},
        {"missing equals", header + keep + "\"N\" \"x\"\r\n", 6},
        {"broken key line", header + keep + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Y\r\n", 6},
        {"bad hex", header + keep + "\"N\"=hex(1):4g,00\r\n", 6},
        {"value below a removed key", header + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Keep]\r\n\"N\"=\"x\"\r\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Only Error is caught here, so any other exception fails the test.
            RegistryFile::Import(Store(), c.file, "bad.reg");
            ADD_FAILURE() << "accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), err::kValueNotWritten);
            EXPECT_NE(error.Description().find("bad.reg line " + std::to_string(c.line) + ":"), std::string::npos)
                << error.Description();
        }
        // The whole store must export as before, so none of the keep lines was applied.
        EXPECT_EQ(RegistryFile::Export(Store(), ""), before);
    }
}

} // namespace

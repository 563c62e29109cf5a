/*
 * Checks that startup reads the language from DefaultLanguage under Orvane\Settings, loads the
 * matching string catalog and finds the help file. SetUp points ZELMON_HOME at a folder with a DEU
 * and an ENU catalog that each hold string 30005. Resources are unloaded before and after each
 * test, so no catalog carries over between tests.
 */
#include "platform/ProcessStartup.h"
#include "platform/RegEntry.h"
#include "platform/SettingsStore.h"
#include "platform/modStringRes.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

class ProcessStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("ZELMON_HOME", (m_temp / "home").string());
        std::filesystem::create_directories(m_temp / "home");
        zeltest::WriteBytes(m_temp / "home" / "DEU30000.txt", "30005\tAbbrechen\n");
        zeltest::WriteBytes(m_temp / "home" / "ENU30000.txt", "30005\tCancel\n");
        UnloadResources();
    }
    void TearDown() override { UnloadResources(); }

    void SetDefaultLanguage(const std::string& value)
    {
        RegEntry settings;
        settings.CreateKey("Orvane\\Settings");
        settings.SetString("DefaultLanguage", value);
    }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
};

TEST_F(ProcessStartupTest, LanguageComesFromTheSettingsElse1033)
{
    EXPECT_EQ(StartupLanguage(), 1033) << "no key";
    // Blanks around the number are allowed; empty text, a word, or a number too large for 32 bits
    // falls back to 1033.
    const std::pair<const char*, int32_t> cases[] = {
        {"1031", 1031}, {" 3079 ", 3079}, {"", 1033}, {"German", 1033}, {"99999999999", 1033},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        SetDefaultLanguage(stored);
        EXPECT_EQ(StartupLanguage(), expected);
    }
    // The expectation holds only if the store uses the registry.db in this new TempDir; a file
    // that is not a database gives 1033 instead of an error.
    zeltest::TempDir broken;  // a store file that is not a database: still 1033
    zeltest::WriteBytes(broken / "registry.db", "not a database at all, just text");
    EXPECT_EQ(StartupLanguage(), 1033);
}

TEST_F(ProcessStartupTest, SelectsTheLanguageAndTheHelpFile)
{
    SetDefaultLanguage("1031");
    RegEntry settings;
    settings.OpenKey("Orvane\\Settings");
    settings.SetString("InstallDirectory", m_temp.Path().string());
    zeltest::WriteBytes(m_temp / "home" / "DEURV.chm", "c");

    // 1031 loads DEU30000.txt, and the help file is expected as DEURV.chm in the ZELMON_HOME
    // folder.
    EXPECT_EQ(RunProcessStartup(), 1031);
    EXPECT_EQ(GetResString(30005), "Abbrechen");
    EXPECT_EQ(HelpFile(), (m_temp / "home" / "DEURV.chm").string());

    // An explicit language overrides the stored 1031 and reloads the strings from ENU30000.txt.
    EXPECT_EQ(RunProcessStartup(1033), 1033) << "an override wins over the setting";
    EXPECT_EQ(GetResString(30005), "Cancel");
}

} // namespace

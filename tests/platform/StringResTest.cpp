/*
 * Tests the resource string service: it loads per-language catalog files, looks up numbered texts
 * with their fallbacks, fills placeholders, maps locale identifiers to three-letter codes,
 * resolves captions, and finds and shows help files. Catalog files are named by language code and
 * block, such as ENU30000.txt. They are searched in the component folder and then in the Bin
 * folder under the install directory read from settings. SetResourceLanguage loads the catalogs
 * and is the call that rereads files, and lookups before the service is ready return empty text.
 * The fixture unloads the service around each test so no catalog stays loaded from one test to the
 * next.
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/HelpViewer.h"
#include "platform/RegEntry.h"
#include "platform/ResourceCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/modStringRes.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

using namespace zel;

namespace {

// A component folder and an install folder of its own, with the settings
// key "Orvane\Settings" pointing at the install folder.
class StringResTest : public ::testing::Test {
protected:
    // The environment points the component folder at the temporary folder, and unloading first
    // means each test starts with no service ready.
    void SetUp() override
    {
        std::filesystem::create_directories(m_temp / "component");
        std::filesystem::create_directories(m_temp / "install" / "Bin");
        m_env.Set("ZELMON_HOME", (m_temp / "component").string());
        UnloadResources();
    }
    void TearDown() override { UnloadResources(); }

    void SetInstallDirectory()
    {
        RegEntry settings;
        settings.CreateKey("Orvane\\Settings");
        // The padded value checks that the install directory is trimmed before Bin is appended to
        // it.
        settings.SetString("InstallDirectory", "  " + (m_temp / "install").string() + " ");
    }
    void WriteCatalog(const std::string& folder, const std::string& name, const std::string& lines)
    {
        // Each catalog line holds a number, a tab and the text, as in the catalogs written by the
        // tests below.
        zeltest::WriteBytes(m_temp / folder / name, lines);
    }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
};

TEST_F(StringResTest, NothingBeforeTheServiceIsReady)
{
    WriteCatalog("component", "ENU30000.txt", "30005\tCancel\n");
    // Until ResetResources or SetResourceLanguage runs, every lookup gives empty text rather than
    // an error message.
    EXPECT_EQ(GetResString(30005), "");
    EXPECT_EQ(FormatResString(30005, {"x"}), "");
    EXPECT_EQ(ResolveCaption("Status"), "");
    ResetResources();  // ready, but no language chosen yet: no catalog has the empty code
    EXPECT_EQ(GetResString(30005).rfind("Error: Resource File Not Found: ", 0), 0u);
    SetResourceLanguage(1033);
    // 1033 maps to ENU, so setting it loads ENU30000.txt and the same lookup now succeeds.
    EXPECT_EQ(GetResString(30005), "Cancel");
}

TEST_F(StringResTest, CatalogsComeFromTheComponentFolderThenTheInstallBinFolder)
{
    SetInstallDirectory();
    // The same file is written in both places, and the component folder copy wins.
    WriteCatalog("component", "DEU30000.txt", "30098\tAuswählen (hier)\n");
    WriteCatalog("install/Bin", "DEU30000.txt", "30098\tAuswählen (installiert)\n");
    SetResourceLanguage(1031);
    EXPECT_EQ(GetResString(30098), "Auswählen (hier)");

    std::filesystem::remove(m_temp / "component" / "DEU30000.txt");
    EXPECT_EQ(GetResString(30098), "Auswählen (hier)") << "loaded catalogs stay until the language is set again";
    // Only this second SetResourceLanguage rereads the folders, now falling through to the Bin
    // copy.
    SetResourceLanguage(1031);
    EXPECT_EQ(GetResString(30098), "Auswählen (installiert)");

    std::filesystem::remove(m_temp / "install" / "Bin" / "DEU30000.txt");
    // With neither file present the lookup returns error text instead of throwing.
    SetResourceLanguage(1031);
    // Both places are named, and where to point the component folder.
    EXPECT_EQ(GetResString(30098), "Error: Resource File Not Found: " + (m_temp / "component/DEU30000.txt").string() +
                                       " or " + (m_temp / "install/Bin/DEU30000.txt").string() +
                                       " (set ZELMON_HOME to the folder that holds the catalogs)");
    // A failed load is not cached: the file appearing later is found.
    WriteCatalog("component", "DEU30000.txt", "30098\tneu\n");
    // The retry happens inside GetResString; no new SetResourceLanguage call is made before it.
    EXPECT_EQ(GetResString(30098), "neu");
}

TEST_F(StringResTest, WithoutTheInstallKeyOnlyTheComponentFolderCounts)
{
    // The install key is never written in this test, so the catalog in Bin is ignored and the
    // message names only the component path.
    WriteCatalog("install/Bin", "ENU31000.txt", "31000\tmissing %0%\n");
    SetResourceLanguage(1033);
    EXPECT_EQ(GetResString(31000), "Error: Resource File Not Found: " + (m_temp / "component/ENU31000.txt").string() +
                                       " (set ZELMON_HOME to the folder that holds the catalogs)");
}

TEST_F(StringResTest, MissingStringsUseTheBlockText)
{
    // The catalog mixes an empty text, a comment, a line without a tab and escaped characters, and
    // parsing goes on past each of them.
    WriteCatalog("component", "ENU30000.txt", "30000\tNo text %0%.\n30001\t\n# comment\nbad line\n30002\tA\\tB\\nC\\\\\n");
    // The 31000 block has no text for 31000 itself, so a miss in that block falls to the fixed
    // not-found message.
    WriteCatalog("component", "ENU31000.txt", "31001\tonly this\n");
    SetResourceLanguage(1033);
    // 30050 is absent, so the text of its block number, 30000, is filled with the id: "No text
    // %0%." becomes "No text 30050.".
    EXPECT_EQ(GetResString(30050), "No text 30050.");
    EXPECT_EQ(GetResString(30001), "No text 30001.") << "an empty string counts as missing";
    EXPECT_EQ(GetResString(30002), "A\tB\nC\\");
    EXPECT_EQ(GetResString(31500), "Resource string 31500 not found") << "the lookup ends without its block text";
}

TEST_F(StringResTest, LongTextsAreCutAt1023Characters)
{
    // 600 plus 600 characters gives 1200, so the cut keeps all 600 a's and the first 423 e's.
    WriteCatalog("component", "ENU30000.txt", "30010\t" + std::string(600, 'a') + std::string(600, 'e') + "\n");
    WriteCatalog("component", "ENU31000.txt", "31010\t" + std::string(1100, 'x') + "\n");
    SetResourceLanguage(1033);
    EXPECT_EQ(GetResString(30010).size(), 1023u);
    EXPECT_EQ(GetResString(31010), std::string(1023, 'x'));
}

TEST_F(StringResTest, FormatFillsPlaceholdersInOrder)
{
    WriteCatalog("component", "ENU30000.txt", "30045\tLine %0%: %1% %0%\n30046\t%0% and %1%\n30047\t100%0%%\n");
    SetResourceLanguage(1033);
    // Each argument replaces every occurrence of its own placeholder, so %0% is filled twice; a
    // placeholder with no argument is left as written.
    EXPECT_EQ(FormatResString(30045, {"12", "X"}), "Line 12: X 12");
    EXPECT_EQ(FormatResString(30045, {"12"}), "Line 12: %1% 12");
    EXPECT_EQ(FormatResString(30046, {"%1%", "b"}), "b and b") << "a later argument fills an earlier one's text";
    EXPECT_EQ(FormatResString(30046, {"%0%", "b"}), "%0% and b") << "the search goes on after the inserted text";
    // Only the exact %0% is replaced, so the final % of "100%0%%" stays in place.
    EXPECT_EQ(FormatResString(30047, {"5"}), "1005%");
}

TEST_F(StringResTest, LanguageCodesAndBlocks)
{
    // Identifiers the table does not know, such as 0 and 12345, fall back to ENU, while -1 has a
    // code of its own.
    const std::pair<int32_t, const char*> codes[] = {
        {1031, "DEU"}, {1033, "ENU"}, {0, "ENU"}, {-1, "PIG"}, {12345, "ENU"}, {2057, "ENG"},
        {3079, "DEA"}, {1041, "JPN"}, {6153, "ENI"}, {2068, "NON"}, {4108, "FRS"}, {1028, "CHT"},
    };
    for (const auto& [lcid, code] : codes) {
        SCOPED_TRACE(lcid);
        EXPECT_EQ(LanguageCode(lcid), code);
    }
    // The block is the id rounded down to a whole thousand.
    EXPECT_EQ(ResourceBlock(31999), 31000);
    EXPECT_EQ(ResourceBlock(30000), 30000);
    EXPECT_EQ(ResourceBlock(30999), 30000);
}

TEST_F(StringResTest, ResolveCaption)
{
    WriteCatalog("component", "ENU30000.txt", "30091\tPart Program Status\n");
    SetResourceLanguage(1033);
    // A caption made of @ and a number is looked up as a resource string.
    EXPECT_EQ(ResolveCaption("@30091"), "Part Program Status");
    // Single characters such as X and the two-byte Ä come back as written, while longer plain text
    // and the empty caption come back in square brackets.
    EXPECT_EQ(ResolveCaption("X"), "X");
    EXPECT_EQ(ResolveCaption("Ä"), "Ä");
    EXPECT_EQ(ResolveCaption("Part status"), "[Part status]");
    EXPECT_EQ(ResolveCaption(""), "[]");
    // An @ with no number, or followed by anything other than digits, throws instead of being
    // bracketed.
    for (const char* bad : {"@", "@abc", "@30091x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ResolveCaption(bad), Error);
    }
}

TEST_F(StringResTest, FindHelpFileTriesLanguageThenEnglishThenHlp)
{
    SetInstallDirectory();
    const auto component = m_temp / "component";
    const auto bin = m_temp / "install" / "Bin";

    // No help file exists yet, so the search fails and no help file is set.
    EXPECT_FALSE(FindHelpFile(1031, "RV"));
    EXPECT_EQ(HelpFile(), "");

    // Only a German .hlp in Bin exists: it is found and marked as not HTML help.
    zeltest::WriteBytes(bin / "DEURV.hlp", "h");
    ASSERT_TRUE(FindHelpFile(1031, "RV"));
    EXPECT_EQ(HelpFile(), (bin / "DEURV.hlp").string());
    EXPECT_FALSE(IsHtmlHelp());

    zeltest::WriteBytes(component / "ENURV.chm", "c");  // a .chm of any language wins over .hlp
    ASSERT_TRUE(FindHelpFile(1031, "RV"));
    EXPECT_EQ(HelpFile(), (component / "ENURV.chm").string());
    EXPECT_TRUE(IsHtmlHelp());

    // A .chm in the asked language beats the English .chm found before it.
    zeltest::WriteBytes(bin / "DEURV.chm", "c");
    ASSERT_TRUE(FindHelpFile(1031, "RV"));
    EXPECT_EQ(HelpFile(), (bin / "DEURV.chm").string());

    // Without the install key the search ends at the second try.
    SettingsStore::Current().DeleteKey("SOFTWARE\\Carvell\\Orvane\\Settings");
    EXPECT_FALSE(FindHelpFile(1031, "RV"));
    EXPECT_EQ(HelpFile(), (bin / "DEURV.chm").string()) << "a failed search keeps the help file";
}

TEST_F(StringResTest, HelpOperations)
{
    // The recording viewer takes every help request the operations make, so they can be compared
    // in order.
    RecordingHelpViewer viewer;
    ShowHelpContext(31015);
    ShowHelpContents();
    EXPECT_TRUE(viewer.Requests().empty()) << "no help file, no help";

    const std::string component = (m_temp / "component" / "ENURV.chm").string();
    const std::string show = (m_temp / "show.HLP").string();
    zeltest::WriteBytes(show, "h");
    // The component's help file is only named here; it need not exist for requests to go to it.
    SetHelpFile(component);

    ShowHelpContext(31012);
    // A slide show help file that exists opens at its contents for context 0 and at the given
    // context otherwise. A missing or empty name makes two requests on the component file instead:
    // its contents, then kHelpContextMonitor.
    ShowSlideShowHelp(show, 0);
    ShowSlideShowHelp(show, 7);
    ShowSlideShowHelp((m_temp / "missing.hlp").string(), 7);
    ShowSlideShowHelp("", 3);
    const std::vector<HelpRequest> expected = {
        {component, 31012},
        {show, std::nullopt},
        {show, 7},
        {component, std::nullopt},
        {component, kHelpContextMonitor},
        {component, std::nullopt},
        {component, kHelpContextMonitor},
    };
    EXPECT_EQ(viewer.Requests(), expected);
    EXPECT_EQ(HelpFile(), component) << "the slide show's help file was chosen only for the moment";

    // On this platform the viewer command starts with xdg-open and ends with the help file path.
    EXPECT_EQ(HelpViewerCommand({"/x/a.hlp", 3}).front(), "xdg-open");
    EXPECT_EQ(HelpViewerCommand({"/x/a.hlp", 3}).back(), "/x/a.hlp");
}

// The shipped catalogs: every number the system uses, in both languages,
// with the same placeholders.
TEST(ShippedCatalogs, EnglishAndGermanHaveEveryTextWithTheSamePlaceholders)
{
    // The catalogs checked here are the source copies, not the ones the build installs.
    const std::filesystem::path folder = std::filesystem::path(ZEL_SOURCE_DIR) / "resources" / "catalogs";
    std::vector<int32_t> used = {30000, 30001, 30002, 30003, 30004, 30005, 30008, 30038, 30045, 30062, 30063,
                                 30071, 30080, 30081, 30082, 30085, 30086, 30087, 30088, 30089, 30090, 30103,
                                 30104, 30105, 30106, 30113, 30115, 30127, 30128, 30129, 30138, 30140, 30141,
                                 30142, 30151, 30153, 30154, 30166, 30175, 30177, 30178, 31000};
    // Each range start stands for a run of consecutive ids: four by default, and eight, five, six,
    // seven or eight for the starts named in the condition.
    for (int32_t range : {30058, 30065, 30072, 30091, 30098, 30107, 30136, 30167})
        for (int32_t id = range; id < range + (range == 30072 ? 8 : range == 30098 ? 5 : range == 30107 ? 6
                                                                 : range == 30091 ? 7 : range == 30167 ? 8 : 4);
             ++id)
            used.push_back(id);
    // This map gives the number of distinct placeholders each text must hold; ids not listed must
    // hold none.
    const std::map<int32_t, int> placeholders = {{30000, 1}, {30001, 1}, {30002, 1}, {30003, 1}, {30045, 1},
                                                 {30081, 4}, {30086, 1}, {30087, 1}, {30088, 2}, {30105, 1},
                                                 {30106, 1}, {30154, 2}, {30168, 1}, {30170, 1}, {30171, 1},
                                                 {30172, 1}, {30173, 2}, {30174, 2}, {30140, 1}, {30177, 1}, {30178, 1}, {31000, 1}};
    for (const char* language : {"ENU", "DEU"}) {
        const auto low = ResourceCatalog::Parse(zeltest::ReadBytes(folder / (std::string(language) + "30000.txt")));
        const auto high = ResourceCatalog::Parse(zeltest::ReadBytes(folder / (std::string(language) + "31000.txt")));
        for (const int32_t id : used) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(id));
            const std::string* text = (id < 31000 ? low : high).Find(id);
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty());
            std::set<std::string> found;
            // A placeholder is a percent sign, one digit and a percent sign. The set counts "%0%"
            // once however often it appears, and the bound keeps the check from reading past the
            // end.
            for (size_t at = text->find('%'); at != std::string::npos && at + 2 < text->size(); at = text->find('%', at + 1))
                if (std::isdigit(static_cast<unsigned char>((*text)[at + 1])) && (*text)[at + 2] == '%')
                    found.insert(text->substr(at, 3));
            const auto expected = placeholders.count(id) ? placeholders.at(id) : 0;
            EXPECT_EQ(found.size(), static_cast<size_t>(expected));
        }
    }
}

// The catalogs the build puts beside the programs: whatever language the host
// names, every text the English catalogs have is found.
TEST(BuiltCatalogs, EveryLanguageCodeHasEveryEnglishText)
{
    // The built catalogs sit in a share folder next to the build's bin folder.
    const auto folder = std::filesystem::path(ZEL_BIN_DIR).parent_path() / "share" / "zelmonitor";
    const zeltest::TempDir settings;  // a settings store of its own
    zeltest::ScopedEnvironment env;
    env.Set("ZELMON_HOME", folder.string());

    std::vector<int32_t> englishIds;
    for (const char* block : {"30000", "31000"}) {
        // Every line that starts with a digit counts as one English id; std::stoi reads the number
        // up to the tab.
        std::istringstream lines(zeltest::ReadBytes(folder / (std::string("ENU") + block + ".txt")));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                englishIds.push_back(std::stoi(line));
    }
    // Requiring more than a hundred ids guards against reading an empty or wrong file.
    ASSERT_GT(englishIds.size(), 100u);

    // Every identifier the language table knows, and then some: each code once.
    std::map<std::string, int32_t> codes;
    // emplace keeps the first identifier found for each code, so each language is tried once,
    // through the lowest identifier that names it.
    for (int32_t lcid = -1; lcid <= 0xFFFF; ++lcid)
        codes.emplace(LanguageCode(lcid), lcid);
    ASSERT_EQ(codes.size(), 30u);

    for (const auto& [code, lcid] : codes) {
        SetResourceLanguage(lcid);
        for (const int32_t id : englishIds) {
            SCOPED_TRACE(code + " " + std::to_string(id));
            const std::string text = GetResString(id);
            ASSERT_NE(text.rfind("Error: Resource File Not Found", 0), 0u) << text;
            // A text equal to its block text filled with the id is the fallback for a missing
            // string, so it counts as not found.
            ASSERT_NE(text, FormatResString(ResourceBlock(id), {std::to_string(id)}));
        }
    }
    // The service is unloaded so later tests do not inherit the last language loaded here.
    UnloadResources();
}

} // namespace

// The messages a newcomer meets while setting up a station, end to end: each
// names what is missing and what to set, and names a path once.
#include "ZelmonProcess.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zeltest::ProgramRun;

// A drive-letter path. The last two cases check it first with no drive mapping and then with C:
// mapped to a folder that does not exist.
const std::string kShowPath = "C:\\Programs\\FL200\\FL200.SLD";

// The full path of a scenario file under the examples' scenarios folder.
std::string Scenario(const std::string& name)
{
    return (zeltest::ExamplesDir() / "scenarios" / name).string();
}

// Counts matches that do not overlap, because each search resumes after the previous match: "aa"
// in "aaa" counts once.
size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

using MessageTextsTest = zeltest::ZelmonTest;

TEST_F(MessageTextsTest, EachMessageNamesWhatIsMissingAndWhatToSet)
{
    const std::string history = Path("history");
    const std::string missingFolder = Path("no-such-folder");
    const std::string emptyHome = Path("empty-home");
    const std::string cmm = Path("cmm");
    // Only these three folders are created, so no-such-folder stays missing for the case that
    // names it.
    fs::create_directories(history);
    fs::create_directories(emptyHome);
    fs::create_directories(cmm);

    using Setting = std::array<std::string, 3>;
    // A run needs the monitor key with a name and the station key with a history folder. The run
    // cases each leave one out, or point the folder elsewhere, to draw out one message.
    const Setting monitorKey{"Monitors\\ZELMonitor", "Name", "FL-200"};
    const Setting station{"ZelStation", "HistoryDirectory", history};
    const struct {
        const char* what;
        std::vector<Setting> settings;  // in a fresh store
        std::string home;               // ZELMON_HOME, when not empty
        std::vector<std::string> arguments;
        std::string expected;  // on standard output or standard error
    } cases[] = {
        {"a fresh store has no station key",
         {monitorKey},
         "",
         {"run", Scenario("FL200-run.jsonl")},
         "The settings key ZelStation cannot be opened. It does not exist; create it with the station's history "
         "folder: zelmon reg set ZelStation HistoryDirectory /path/to/history"},
        {"the monitor's key is missing",
         {station},
         "",
         {"run", Scenario("FL200-run.jsonl"), "--key", "Monitors\\Line7"},
         R"(The settings key Monitors\\Line7 cannot be opened. It does not exist; create it by setting a value in it: zelmon reg set 'Monitors\\Line7' NAME VALUE)"},
        {"the history folder does not exist",
         {monitorKey, {"ZelStation", "HistoryDirectory", missingFolder}},
         "",
         {"run", Scenario("FL200-run.jsonl")},
         "The history folder \\\"" + missingFolder + "\\\" does not exist. Create it, or name an existing folder"},
        {"no catalogs in the component folder",
         {},
         emptyHome,
         {"strings", "30088"},
         "Error: Resource File Not Found: " + emptyHome + "/ENU30000.txt (set ZELMON_HOME to the folder that holds "
                                                          "the catalogs)"},
        {"the drive is not mapped",
         {},
         "",
         {"show", "check", kShowPath},
         "Path not found: " + kShowPath +
             " (drive C: is not mapped to a folder; map it with: zelmon reg set 'Platform\\Drives' C /FOLDER)"},
        {"the drive is mapped, the folder is missing",
         {{"Platform\\Drives", "C", cmm}},
         "",
         {"show", "check", kShowPath},
         "Path not found: " + kShowPath + " (drive C: is " + cmm + ")"},
    };
    // Deleting registry.db gives each case an empty store before it writes its own settings, so
    // one case's settings do not carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "registry.db");
        // The catalog case and the first drive case set nothing, and so run against an empty
        // store.
        for (const Setting& setting : c.settings)
            ASSERT_EXIT_CODE(Zelmon({"reg", "set", setting[0], setting[1], setting[2]}), 0);
        zeltest::ScopedEnvironment environment;
        if (!c.home.empty())
            environment.Set("ZELMON_HOME", c.home);
        const ProgramRun run = Zelmon(c.arguments);
        // The message may appear on either stream, so a match on either one passes. On failure,
        // both streams are printed in full next to the expected text.
        EXPECT_TRUE(run.Prints(c.expected) || run.Complains(c.expected))
            << "expected: " << c.expected << "\nstdout:\n" << run.out << "stderr:\n" << run.err;
        // At most once in the box of the file that cannot be read and once in
        // the error the command ends with: the box used to name it twice.
        EXPECT_LE(Occurrences(run.out + run.err, kShowPath), 2u) << run.err;
    }
}

} // namespace

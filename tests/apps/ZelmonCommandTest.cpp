// zelmon end to end: each test runs the program as a child process in a
// private folder with its own settings store, and checks exit codes and the
// lines that matter, not whole outputs.
#include "ZelmonProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zeltest::ProgramRun;

// Converts a path to the narrow string the command line takes; used for the example file constants
// below.
std::string Text(const fs::path& path)
{
    return path.string();
}

// Namespace-scope constants set once when the test program starts; they hold paths only, and no
// file is read here.
const fs::path kExamples = zeltest::ExamplesDir();
const std::string kShow = Text(kExamples / "cmm/Programs/FL200/FL200.SLD");
const std::string kScenario = Text(kExamples / "scenarios/FL200.jsonl");

using ZelmonTest = zeltest::ZelmonTest;

// ---- settings --------------------------------------------------------------

TEST_F(ZelmonTest, SettingsRoundTripThroughSetGetListAndValues)
{
    // Key and value names may contain spaces, the second text holds backslashes and a space, and
    // the third value goes under a sibling key so that list has two children to show.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site\\Cell 1", "Operator", "Anna Berg"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site\\Cell 1", "Path", "C:\\Programs\\x y"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site\\Cell 2", "Operator", "Bo"}), 0);

    // Each case runs one reg command and expects standard output split into exactly these lines,
    // in this order.
    const struct {
        std::initializer_list<std::string> arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {{"reg", "get", "Site\\Cell 1", "Operator"}, {"Anna Berg"}},
        {{"reg", "get", "site\\cell 1", "path"}, {"C:\\Programs\\x y"}}, // names are case-insensitive
        {{"reg", "list", "Site"}, {"Cell 1", "Cell 2"}},
        {{"reg", "values", "Site\\Cell 1"}, {"Operator=Anna Berg", "Path=C:\\Programs\\x y"}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Zelmon(c.arguments);
        // The trace names the second argument, the subcommand, so a failing case shows which one
        // it was.
        SCOPED_TRACE(*std::next(c.arguments.begin()));
        EXPECT_EXIT_CODE(run, 0);
        // Comparing whole line lists catches extra output as well as missing lines: list prints
        // child key names only, values prints NAME=TEXT pairs.
        EXPECT_EQ(run.Lines(), c.lines);
    }

    // An empty text deletes the value.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site\\Cell 1", "Path", ""}), 0);
    // Setting the empty text removed Path rather than storing an empty value, so only Operator is
    // left.
    EXPECT_EQ(Zelmon({"reg", "values", "Site\\Cell 1"}).Lines(), std::vector<std::string>{"Operator=Anna Berg"});
}

TEST_F(ZelmonTest, MissingSettingsKeyIsAnError)
{
    // Each lookup on a key that was never created must exit 1 with a numbered error and leave
    // standard output empty.
    for (const auto& command : {"get", "list", "values"}) {
        SCOPED_TRACE(command);
        // get also takes a value name, so it gets one argument more than list and values.
        const ProgramRun run = command == std::string("get") ? Zelmon({"reg", command, "No\\Such", "Name"})
                                                      : Zelmon({"reg", command, "No\\Such"});
        EXPECT_EXIT_CODE(run, 1);
        // 5001 is the number reported for a missing key, and "at " comes before the source of the
        // error.
        EXPECT_TRUE(run.Complains("Error 5001 at ")) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(ZelmonTest, ExportImportsIntoAFreshStore)
{
    // Texts the export has to escape or encode: quotes, backslashes, an equals
    // sign in the name, a line break and non-ASCII letters.
    const struct {
        std::string key, name, text;
    } values[] = {
        {"Site\\Cell 1", "Operator", "Anna \"AB\" Berg"},
        {"Site\\Cell 1\\Probe", "Tip", "C:\\Probes\\2mm\\"},
        {"Site\\Cell 1\\Probe", "a=b", "Gr\u00fc\u00dfe"},
        {"Site", "Note", "first line\nsecond line"},
    };
    // Each value is set by its own process, so all of them are in the store file before export
    // reads it.
    for (const auto& v : values)
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", v.key, v.name, v.text}), 0);
    const ProgramRun exported = Zelmon({"reg", "export"});
    ASSERT_EXIT_CODE(exported, 0);
    // The export text is saved unchanged as the file that import reads back.
    zeltest::WriteBytes(dir / "site.reg", exported.out);

    // A fresh store: the next runs see a different database file.
    fs::remove(dir / "registry.db");
    // Import into the empty store has to recreate every key, nested Probe key included, from the
    // file alone.
    ASSERT_EXIT_CODE(Zelmon({"reg", "import", Path("site.reg")}), 0);
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        const ProgramRun run = Zelmon({"reg", "get", v.key, v.name});
        EXPECT_EXIT_CODE(run, 0);
        // get prints the text followed by one newline, so the text with its own line break prints
        // as two lines and must match byte for byte.
        EXPECT_EQ(run.out, v.text + "\n");
    }
}

TEST_F(ZelmonTest, ImportOfAGarbageFileChangesNothing)
{
    // Operator=Anna is the state both failed imports have to leave untouched.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site", "Operator", "Anna"}), 0);
    // A valid start followed by a broken line: the good part must not land either.
    zeltest::WriteBytes(dir / "bad.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Carvell\\Site]\r\n"
                                         "\"Operator\"=\"Mallory\"\r\n"
                                         "this is not a value line\r\n");
    // A file with no valid start at all; both files must fail the same way.
    zeltest::WriteBytes(dir / "noise.reg", "\x01\x02 garbage\n");
    for (const char* file : {"bad.reg", "noise.reg"}) {
        SCOPED_TRACE(file);
        const ProgramRun run = Zelmon({"reg", "import", Path(file)});
        // Each failed import exits 1 with a numbered error.
        EXPECT_EXIT_CODE(run, 1);
        EXPECT_TRUE(run.Complains("Error ")) << run.err;
    }
    // The value from the broken file's valid opening was not stored either, so import applies
    // nothing unless the whole file reads.
    EXPECT_EQ(Zelmon({"reg", "values", "Site"}).Lines(), std::vector<std::string>{"Operator=Anna"});
}

TEST_F(ZelmonTest, IniSetCreatesWhatGetReads)
{
    // Path() turns the relative name into a path under the test folder.
    const std::string ini = Path("programs/part.ini");
    fs::create_directories(dir / "programs");
    ASSERT_EXIT_CODE(Zelmon({"ini", "set", ini, "Monitor", "Slides", "C:\\Part.sld"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"ini", "set", ini, "Monitor", "Delay", "5"}), 0);
    // Setting Delay a second time replaces the value: get reads 7, not 5 and not both.
    ASSERT_EXIT_CODE(Zelmon({"ini", "set", ini, "Monitor", "Delay", "7"}), 0);

    // Section and key names are matched without regard to case.
    const ProgramRun slides = Zelmon({"ini", "get", ini, "monitor", "slides"});
    EXPECT_EXIT_CODE(slides, 0);
    EXPECT_EQ(slides.Lines(), std::vector<std::string>{"C:\\Part.sld"});
    EXPECT_EQ(Zelmon({"ini", "get", ini, "Monitor", "Delay"}).Lines(), std::vector<std::string>{"7"});

    // A line break would smuggle a section of its own into the file.
    const ProgramRun injected = Zelmon({"ini", "set", ini, "Monitor", "Delay", "9\n[Other]\nKey=evil"});
    // A text with line breaks is refused with exit code 1, a failure of the work rather than of
    // the command line.
    EXPECT_EXIT_CODE(injected, 1);
    EXPECT_TRUE(injected.Complains("Error ")) << injected.err;
    // A missing key prints just an empty line; its exit code is not checked here.
    EXPECT_EQ(Zelmon({"ini", "get", ini, "Other", "Key"}).out, "\n");
    // The refused set left Delay at 7.
    EXPECT_EQ(Zelmon({"ini", "get", ini, "Monitor", "Delay"}).Lines(), std::vector<std::string>{"7"});
}

TEST_F(ZelmonTest, StringsComeInTheChosenLanguageWithTheArgumentsFilled)
{
    // 30088 is a string number whose text takes the two arguments; 1031 and 1033 are language
    // codes.
    const ProgramRun german = Zelmon({"strings", "--language", "1031", "30088", "SlideShow", "FOO"});
    const ProgramRun english = Zelmon({"strings", "--language", "1033", "30088", "SlideShow", "FOO"});
    ASSERT_EXIT_CODE(german, 0);
    ASSERT_EXIT_CODE(english, 0);
    // Each language has its own text for the number, so the two outputs must differ.
    EXPECT_NE(german.out, english.out);
    for (const ProgramRun* run : {&german, &english}) {
        EXPECT_TRUE(run->Prints("SlideShow")) << run->out;
        EXPECT_TRUE(run->Prints("FOO")) << run->out;
        // No % left in the output means every placeholder was replaced by an argument.
        EXPECT_FALSE(run->Prints("%")) << run->out;
    }

    // Without --language the setting chooses; the option still wins over it.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Orvane\\Settings", "DefaultLanguage", "1031"}), 0);
    // With the stored default 1031 and no option, the output equals the German one byte for byte.
    EXPECT_EQ(Zelmon({"strings", "30088", "SlideShow", "FOO"}).out, german.out);
    // The option 1033 overrides the stored default.
    EXPECT_EQ(Zelmon({"strings", "--language", "1033", "30088", "SlideShow", "FOO"}).out, english.out);
}

// ---- slide shows -----------------------------------------------------------

TEST_F(ZelmonTest, CheckSummarisesTheExample)
{
    MapExampleDrive();
    // check prints one "name: value" summary line per property of the show.
    const ProgramRun run = Zelmon({"show", "check", kShow});
    ASSERT_EXIT_CODE(run, 0);
    // The trailing newline stops a prefix match, so "slides: 4" cannot pass on "slides: 40".
    for (const char* line : {"format: text", "slides: 4", "icons: 16", "values: 27", "messages: 0"})
        EXPECT_TRUE(run.Prints(std::string(line) + "\n")) << line << " in\n" << run.out;
}

TEST_F(ZelmonTest, ConvertToBinaryAndBackKeepsTheDumpedBytes)
{
    MapExampleDrive();
    // The dump of the original text show is the reference for both converted files.
    const ProgramRun original = Zelmon({"show", "dump", kShow});
    ASSERT_EXIT_CODE(original, 0);
    ASSERT_FALSE(original.out.empty());

    // Text to binary, then that binary back to text; every convert names its format with --binary
    // or --text.
    ASSERT_EXIT_CODE(Zelmon({"show", "convert", kShow, Path("part.bin"), "--binary"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"show", "convert", Path("part.bin"), Path("part.sld"), "--text"}), 0);
    // The two saved files differ in bytes, so the binary save really wrote another format.
    EXPECT_NE(zeltest::ReadBytes(dir / "part.bin"), zeltest::ReadBytes(dir / "part.sld"));
    EXPECT_TRUE(Zelmon({"show", "check", Path("part.bin")}).Prints("format: binary"));

    for (const char* file : {"part.bin", "part.sld"}) {
        SCOPED_TRACE(file);
        // Both converted files dump exactly like the original, so no value was lost in either
        // direction.
        const ProgramRun dumped = Zelmon({"show", "dump", Path(file)});
        EXPECT_EXIT_CODE(dumped, 0);
        EXPECT_EQ(dumped.out, original.out);
    }
    // The text file written by convert equals the original's dump byte for byte, so dump prints
    // the text format.
    EXPECT_EQ(zeltest::ReadBytes(dir / "part.sld"), original.out);
}

TEST_F(ZelmonTest, UnreadableShowsFailWithANumberedError)
{
    // A file that exists but does not parse, beside one that does not exist at all.
    zeltest::WriteBytes(dir / "garbage.sld", "this is { not a slide show\n");
    const std::string missing = Path("missing.sld");
    const std::string garbage = Path("garbage.sld");
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
    } cases[] = {
        {"check missing", {"show", "check", missing}},
        {"check garbage", {"show", "check", garbage}},
        {"dump missing", {"show", "dump", missing}},
        {"convert garbage", {"show", "convert", garbage, Path("out.sld"), "--text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Zelmon(c.arguments);
        EXPECT_EXIT_CODE(run, 1);
        // Error NUMBER at SOURCE: DESCRIPTION, as the last line of stderr.
        const size_t at = run.err.rfind("Error ");
        ASSERT_NE(at, std::string::npos) << run.err;
        const std::string last = run.err.substr(at);
        int number = 0;
        char source[128] = {};
        // %127[^:] reads up to the first colon and at most 127 characters, leaving room for the
        // terminator in source[128]; for "Error 12 at Load: text" sscanf returns 2 with number 12
        // and source "Load".
        ASSERT_EQ(std::sscanf(last.c_str(), "Error %d at %127[^:]:", &number, source), 2) << run.err;
        EXPECT_GT(number, 0);
        // The ": " after the source must come later than " at ".
        EXPECT_GT(last.find(": "), last.find(" at ")) << last;
    }
    // The failed convert must not leave its output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.sld"));
}

// ---- evaluation, averaging and history -----------------------------------

TEST_F(ZelmonTest, EvaluatesTheExampleScenario)
{
    MapExampleDrive();
    // --binary picks the save format; the example scenario leaves values out of tolerance.
    const ProgramRun run = Zelmon({"evaluate", kShow, kScenario, "-o", Path("run.sld"), "--binary"});
    ASSERT_EXIT_CODE(run, 0);
    ASSERT_FALSE(run.Lines().empty());
    // The last line gives the worst classification of the run, 3 for the example scenario.
    EXPECT_EQ(run.Lines().back(), "worst=3");
    EXPECT_TRUE(Zelmon({"show", "check", Path("run.sld")}).Prints("format: binary"));
}

TEST_F(ZelmonTest, ScenarioWithABadLineIsRefusedAndNothingIsSaved)
{
    MapExampleDrive();
    std::istringstream scenario(zeltest::ReadBytes(kScenario));
    std::string broken;
    std::string line;
    for (int number = 1; std::getline(scenario, line); ++number)
        broken += (number == 4 ? std::string("{\"event\": \"report\", \"feature\": ") : line) + "\n";
    zeltest::WriteBytes(dir / "broken.jsonl", broken);
    const std::string showBefore = zeltest::ReadBytes(kShow);

    const ProgramRun run = Zelmon({"evaluate", kShow, Path("broken.jsonl"), "-o", Path("run.sld")});
    EXPECT_EXIT_CODE(run, 1);
    // The error names the bad line by its number.
    EXPECT_TRUE(run.Complains("line 4")) << run.err;
    EXPECT_FALSE(run.Prints("worst=")) << run.out;
    // Neither the output file nor the evaluated show is touched, so a failed evaluation leaves no
    // partial result.
    EXPECT_FALSE(fs::exists(dir / "run.sld"));
    EXPECT_EQ(zeltest::ReadBytes(kShow), showBefore);
}

TEST_F(ZelmonTest, AveragesTheDeviationsOfEvaluatedSnapshots)
{
    MapExampleDrive();
    // A second run in which the bore deviates by 0.041 instead of 0.021.
    std::string scenario = zeltest::ReadBytes(kScenario);
    const std::string bore = "110.021, 110.0, 0.054, 0.0, 0.021";
    const size_t at = scenario.find(bore);
    // The test stops if the example scenario no longer holds the bore's cells in exactly this
    // spelling.
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, bore.size(), "110.041, 110.0, 0.054, 0.0, 0.041");
    zeltest::WriteBytes(dir / "second.jsonl", scenario);
    ASSERT_EXIT_CODE(Zelmon({"evaluate", kShow, kScenario, "-o", Path("run1.sld"), "--binary"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"evaluate", kShow, Path("second.jsonl"), "-o", Path("run2.sld"), "--binary"}), 0);

    const std::string run1 = Path("run1.sld");
    const std::string run2 = Path("run2.sld");
    // With deviations 0.021 and 0.041 the mean is (0.021 + 0.041) / 2 = 0.031; the same record
    // given twice counts once and leaves 0.041, too few samples for --size 2.
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
        const char* worst;
        const char* boreDeviation;
    } cases[] = {
        {"two of two", {"--size", "2", run2, run1}, "worst=3", "VALUE=DOUBLE|0.031"},
        // Too few samples: the mean is shown but nothing is classified.
        {"two of three", {"--size", "3", run2, run1}, "worst=0", "VALUE=DOUBLE|0.031"},
        // The same record contributes once, so two samples are never complete.
        {"one record twice", {"--size", "2", run2, run2}, "worst=0", "VALUE=DOUBLE|0.041"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case so that a file left by an earlier case cannot pass the dump
        // check.
        fs::remove(dir / "average.sld");
        std::vector<std::string> arguments{"average", "-o", Path("average.sld")};
        // The case arguments follow -o average.sld, so the snapshots come last.
        arguments.insert(arguments.end(), c.arguments);
        const ProgramRun run = Zelmon(arguments);
        ASSERT_EXIT_CODE(run, 0);
        // The last line of output is the worst classification, 0 when the average had too few
        // samples to classify.
        EXPECT_EQ(run.Lines().back(), c.worst);
        const ProgramRun dumped = Zelmon({"show", "dump", Path("average.sld")});
        EXPECT_EXIT_CODE(dumped, 0);
        // The dump shows the bore's averaged deviation as a DOUBLE value.
        EXPECT_TRUE(dumped.Prints(c.boreDeviation)) << dumped.out;
    }
}

TEST_F(ZelmonTest, HistoryListsFiledRunsNewestFirst)
{
    MapExampleDrive();
    ASSERT_EXIT_CODE(Zelmon({"evaluate", kShow, kScenario, "-o", Path("run.sld"), "--binary"}), 0);
    fs::create_directories(dir / "history");
    const std::string history = Path("history");
    // The same snapshot is filed twice, told apart only by the status text.
    ASSERT_EXIT_CODE(Zelmon({"history", "file", history, Path("run.sld"), "--status", "First run"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"history", "file", history, Path("run.sld"), "--status", "Second run"}), 0);

    // list prints one tab-separated line per record, newest first.
    const ProgramRun run = Zelmon({"history", "list", history});
    ASSERT_EXIT_CODE(run, 0);
    const std::vector<std::string> lines = run.Lines();
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // Each line starts with the record number and a tab; 2 is the second filing.
    EXPECT_EQ(lines[0].rfind("2\t", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\tSecond run\t"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("1\t", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("\tFirst run\t"), std::string::npos) << lines[1];
    // The snapshot each record names is there and loads.
    const std::string snapshot = lines[0].substr(lines[0].rfind('\t') + 1);
    EXPECT_EXIT_CODE(Zelmon({"show", "check", snapshot}), 0);

    // A folder that keeps two drops the oldest run; the newest stays on top.
    ASSERT_EXIT_CODE(Zelmon({"history", "file", history, Path("run.sld"), "--status", "Third run", "--max", "2"}), 0);
    const std::vector<std::string> kept = Zelmon({"history", "list", history}).Lines();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0].find("\tThird run\t"), std::string::npos) << kept[0];
    EXPECT_NE(kept[1].find("\tSecond run\t"), std::string::npos) << kept[1];
}

TEST_F(ZelmonTest, HistoryRefusesAMissingFolderOrABrokenLog)
{
    fs::create_directories(dir / "broken");
    zeltest::WriteBytes(dir / "broken/History.log", "garbage {{\n");
    // Both folders with both commands: four runs, each must exit 1 with a numbered error.
    for (const char* folder : {"nowhere", "broken"}) {
        for (const char* command : {"list", "file"}) {
            SCOPED_TRACE(std::string(folder) + " " + command);
            const ProgramRun run = command == std::string("list")
                                       ? Zelmon({"history", "list", Path(folder)})
                                       : Zelmon({"history", "file", Path(folder), kShow});
            EXPECT_EXIT_CODE(run, 1);
            EXPECT_TRUE(run.Complains("Error ")) << run.err;
        }
    }
    // Filing into a missing folder does not create it.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    // The broken log is left for someone to look at, and no snapshot was filed beside it.
    EXPECT_EQ(zeltest::ReadBytes(dir / "broken/History.log"), "garbage {{\n");
    // The broken folder still holds one entry, its log.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "broken"), fs::directory_iterator()), 1);
}

TEST_F(ZelmonTest, FailedSaveIsReportedAsFailure)
{
    MapExampleDrive();
    // run.sld is the snapshot the average case reads.
    ASSERT_EXIT_CODE(Zelmon({"evaluate", kShow, kScenario, "-o", Path("run.sld"), "--binary"}), 0);
    // A path under folders that do not exist, so every save to it fails.
    const std::string unwritable = Path("no/such/folder/out.sld");
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
    } cases[] = {
        {"convert", {"show", "convert", kShow, unwritable, "--binary"}},
        {"evaluate", {"evaluate", kShow, kScenario, "-o", unwritable}},
        {"average", {"average", "--size", "1", "-o", unwritable, Path("run.sld")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Zelmon(c.arguments);
        EXPECT_EXIT_CODE(run, 1);
        // The failure message names the path that could not be written.
        EXPECT_TRUE(run.Complains(unwritable)) << run.err;
    }
}

// ---- the command line ------------------------------------------------------

TEST_F(ZelmonTest, UsageErrorsExitWithTwoAndDoNoWork)
{
    const std::string out = Path("out.sld");
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
        const char* reason; // on standard error
    } cases[] = {
        {"unknown command", {"frob"}, "unknown command 'frob'"},
        {"unknown two-word command", {"reg", "frob"}, "unknown command 'reg frob'"},
        {"group without its command", {"history"}, "'zelmon history' needs a command"},
        {"missing argument", {"reg", "get", "Site"}, "VALUE is required"},
        {"extra argument", {"ini", "get", "a.ini", "S", "K", "extra"}, "extra"},
        {"unknown option", {"reg", "list", "Site", "--deep"}, "--deep"},
        {"option without its value", {"history", "file", Path("h"), kShow, "--status"}, "--status"},
        {"number not a number", {"strings", "thirty"}, "thirty"},
        {"language not a number", {"--language", "German", "strings", "30088"}, "German"},
        {"language after the command", {"strings", "30088", "--language", "1031x"}, "1031x"},
        {"language bad in a work command", {"reg", "set", "Site", "Operator", "Anna", "--language=x"}, "--language"},
        {"size without an x", {"show", "render", kShow, "-o", out, "--size", "1024"}, "--size"},
        {"size too small", {"show", "render", kShow, "-o", out, "--size", "8x8"}, "--size"},
        {"picture size zero", {"picture", "render", kShow, "-o", out, "--size", "0x10"}, "--size"},
        {"slide and all", {"show", "render", kShow, "-o", out, "--slide", "2", "--all"}, "--all"},
        {"colours three", {"show", "render", kShow, "-o", out, "--colors", "1,2,3"}, "--colors"},
        {"no save format", {"show", "convert", kShow, out}, "--binary"},
        {"two save formats", {"evaluate", kShow, kScenario, "-o", out, "--text", "--binary"}, "--binary"},
        {"average without size", {"average", "-o", out, kShow}, "--size"},
        {"average size negative", {"average", "--size", "-1", "-o", out, kShow}, "--size"},
        {"tolerance beyond error", {"history", "file", Path("h"), kShow, "--tolerance", "4"}, "--tolerance"},
        {"hexadecimal maximum", {"history", "file", Path("h"), kShow, "--max", "0x10"}, "--max"},
    };
    // Each case must exit 2, give its reason and the pointer to --help on standard error, and
    // write nothing to standard output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Zelmon(c.arguments);
        EXPECT_EXIT_CODE(run, 2);
        EXPECT_TRUE(run.Complains(c.reason)) << run.err;
        // Every usage error ends with a pointer to --help; only the end of that hint is matched.
        EXPECT_TRUE(run.Complains("--help' for more information")) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The work never started: nothing was written, not even the setting.
    EXPECT_FALSE(fs::exists(dir / "out.sld"));
    // "h" is the history folder named by the history file cases.
    EXPECT_FALSE(fs::exists(dir / "h"));
    // The case with a bad --language in a work command would have stored Operator under Site; get
    // exits 1 because the key was never created.
    EXPECT_EXIT_CODE(Zelmon({"reg", "get", "Site", "Operator"}), 1);
}

TEST_F(ZelmonTest, LanguageIsAcceptedBeforeAndAfterTheCommand)
{
    const ProgramRun german = Zelmon({"--language", "1031", "strings", "30088", "SlideShow", "FOO"});
    ASSERT_EXIT_CODE(german, 0);
    // The two languages differ, so equal output below shows the German text was chosen.
    EXPECT_NE(german.out, Zelmon({"--language", "1033", "strings", "30088", "SlideShow", "FOO"}).out);
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
    } cases[] = {
        {"after the command", {"strings", "--language", "1031", "30088", "SlideShow", "FOO"}},
        {"at the end", {"strings", "30088", "SlideShow", "FOO", "--language", "1031"}},
        {"with an equals sign", {"strings", "30088", "SlideShow", "FOO", "--language=1031"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Zelmon(c.arguments);
        EXPECT_EXIT_CODE(run, 0);
        // Each position, and the --language=1031 form, must give the same output as the option
        // placed before the command.
        EXPECT_EQ(run.out, german.out);
    }

    // Two-word commands take it anywhere too.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site", "Operator", "Anna"}), 0);
    // The option may stand before the group, between group and command, or among the command's
    // arguments, here between KEY and the value name.
    for (const auto& arguments : {std::vector<std::string>{"--language", "1031", "reg", "get", "Site", "Operator"},
                                  std::vector<std::string>{"reg", "--language", "1031", "get", "Site", "Operator"},
                                  std::vector<std::string>{"reg", "get", "Site", "--language", "1031", "Operator"}}) {
        const ProgramRun run = Zelmon(arguments);
        EXPECT_EXIT_CODE(run, 0);
        // get prints the stored text and its newline; the language does not change a stored value.
        EXPECT_EQ(run.out, "Anna\n");
    }
}

TEST_F(ZelmonTest, ArgumentsThatLookLikeCommandsStayArguments)
{
    // A text that is a command's name is still the text; one that starts
    // with dashes goes after "--".
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site", "show", "history"}), 0);
    // The "--" itself is not stored; only the text after it reaches the value.
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site", "Flag", "--", "--verbose"}), 0);
    // A negative number is taken as a value without needing "--".
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Site", "Offset", "-5"}), 0);
    const ProgramRun run = Zelmon({"reg", "values", "Site"});
    EXPECT_EXIT_CODE(run, 0);
    // All three names are listed, in exactly this order.
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Flag=--verbose", "Offset=-5", "show=history"}));
}

TEST_F(ZelmonTest, HelpDescribesEveryCommandAndWinsOverMissingArguments)
{
    const struct {
        const char* name;
        std::initializer_list<std::string> arguments;
        std::vector<std::string> mentions;
    } cases[] = {
        {"overview",
         {"--help"},
         {"reg", "ini", "strings", "show", "picture", "evaluate", "average", "history", "--language LCID"}},
        {"no arguments", {}, {"reg", "history", "--language LCID"}},
        {"a group", {"reg", "--help"}, {"get", "set", "list", "values", "import", "export"}},
        {"a command", {"show", "render", "-h"},
         {"zelmon show render", "SHOW", "--slide", "--all", "--size", "--dpi", "--reports", "--colors"}},
        {"help before the arguments", {"reg", "get", "--help"}, {"zelmon reg get", "KEY", "VALUE"}},
    };
    // In the last case reg get lacks KEY and VALUE, yet --help still prints its usage with exit
    // code 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Zelmon(c.arguments);
        EXPECT_EXIT_CODE(run, 0);
        // Help goes to standard output only; standard error stays empty.
        EXPECT_TRUE(run.err.empty()) << run.err;
        for (const std::string& mention : c.mentions)
            EXPECT_TRUE(run.Prints(mention)) << mention << " in\n" << run.out;
    }
}

TEST_F(ZelmonTest, RendersTheChosenSlideAtTheChosenSize)
{
    MapExampleDrive();
    // --colors takes four colours, each a decimal number or a #RRGGBB text; three colours are a
    // usage error.
    const ProgramRun run = Zelmon({"show", "render", kShow, "-o", Path("slide.png"), "--slide", "2", "--size",
                                   "320x200", "--colors", "65280,#FFFFFF,#FFA500,255"});
    ASSERT_EXIT_CODE(run, 0);
    // PNG: the signature, then the IHDR chunk with width and height, big-endian.
    const std::string png = zeltest::ReadBytes(dir / "slide.png");
    // 24 bytes reach the end of the height field.
    ASSERT_GE(png.size(), 24u);
    // Bytes 12 to 15 are the chunk type IHDR, followed by width 0x00000140 = 320 and height
    // 0x000000C8 = 200, four bytes each; the length constructor keeps the embedded zero bytes that
    // would end a C string.
    EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\x01\x40\0\0\0\xC8", 12));

    // A slide the show does not have is a failure of the work, not of the command line.
    const ProgramRun missing = Zelmon({"show", "render", kShow, "-o", Path("none.png"), "--slide", "9"});
    // Slide 9 is beyond the example's four slides: exit code 1, a numbered error, and no file
    // written.
    EXPECT_EXIT_CODE(missing, 1);
    EXPECT_TRUE(missing.Complains("Error ")) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "none.png"));
}

} // namespace

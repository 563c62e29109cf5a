/*
 * Checks how a help request becomes a viewer command line and how that command is started. The
 * fixture builds a manual as ENURV.chm beside an ENURV folder that holds HTML pages and a
 * contexts.txt mapping context numbers to pages. It also fills folders with fake xchm and
 * kchmviewer scripts to put on PATH. The table test points PATH at one folder per case and
 * compares the argument vector from HelpViewerCommand. The second test starts OpenHelp for real
 * and reads back the arguments the fake viewer recorded.
 */
#include "platform/HelpViewer.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace zel;

namespace {

// A manual as the build lays it out (ENURV.chm with its pages in ENURV/),
// and folders that each hold fake viewers, to be put on PATH.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_pages);
        zeltest::WriteBytes(m_chm, "ITSF");
        // contexts.txt maps 31012 to history.html, but that page is never written, so the context
        // has a mapping without a page; 31099 is not listed at all.
        zeltest::WriteBytes(m_pages / "contexts.txt", "# context and page\n31010\tmonitor.html\n31012\thistory.html\n");
        zeltest::WriteBytes(m_pages / "index.html", "<html></html>");
        zeltest::WriteBytes(m_pages / "monitor.html", "<html></html>");
        // "none" holds no viewer, so the browser branch is taken; "both" holds both viewers, so
        // the preference between them shows.
        for (const char* folder : {"none", "x", "k", "both"})
            std::filesystem::create_directories(m_temp / folder);
        FakeViewer("x", "xchm");
        FakeViewer("k", "kchmviewer");
        FakeViewer("both", "xchm");
        FakeViewer("both", "kchmviewer");
    }

    // A viewer that writes its arguments, one a line, into its folder's args.txt.
    void FakeViewer(const std::string& folder, const std::string& name)
    {
        const auto program = m_temp / folder / name;
        // The script writes args.txt.part and then moves it to args.txt, so the file appears only
        // when complete and the polling test never reads half a list.
        zeltest::WriteBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (m_temp / folder / "args.txt").string() +
                                         ".part'\n/bin/mv '" + (m_temp / folder / "args.txt").string() + ".part' '" +
                                         (m_temp / folder / "args.txt").string() + "'\n");
        ::chmod(program.c_str(), 0755);
    }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
    // These initializers use m_temp, so m_temp must stay declared above them.
    const std::filesystem::path m_chm = m_temp / "manual" / "ENURV.chm";
    const std::filesystem::path m_pages = m_temp / "manual" / "ENURV";
};

TEST_F(HelpViewerTest, ChmViewerOnPathElseTheBrowserOnTheContextsPage)
{
    const std::string chm = m_chm.string();
    const std::string hlp = (m_temp / "manual" / "ENURV.hlp").string();
    const std::string bare = (m_temp / "show" / "SHOW.CHM").string();  // a help file without pages
    using Args = std::vector<std::string>;
    // xchm is preferred and takes --contextid; kchmviewer takes -showPage with the contexts.txt
    // page behind a slash. With neither, the browser gets the page, index.html for the contents,
    // or the .chm itself when the page is unlisted or not on disk. A .hlp gets no CHM viewer but
    // still finds the ENURV pages through its stem, and xdg-open is expected although no PATH
    // folder holds it.
    const struct {
        const char* name;
        const char* path;
        HelpRequest request;
        Args expected;
    } cases[] = {
        {"xchm at the context", "x", {chm, 31010}, {"xchm", "--contextid=31010", chm}},
        {"xchm at the contents", "x", {chm, std::nullopt}, {"xchm", chm}},
        {"xchm before kchmviewer", "both", {chm, 31012}, {"xchm", "--contextid=31012", chm}},
        {"kchmviewer at the page", "k", {chm, 31010}, {"kchmviewer", "-showPage", "/monitor.html", chm}},
        {"kchmviewer at the contents", "k", {chm, std::nullopt}, {"kchmviewer", chm}},
        {"kchmviewer, context not listed", "k", {chm, 31099}, {"kchmviewer", chm}},
        {"browser on the page", "none", {chm, 31010}, {"xdg-open", (m_pages / "monitor.html").string()}},
        {"browser on the contents", "none", {chm, std::nullopt}, {"xdg-open", (m_pages / "index.html").string()}},
        {"browser, page listed but missing", "none", {chm, 31012}, {"xdg-open", chm}},
        {"browser, context not listed", "none", {chm, 31099}, {"xdg-open", chm}},
        {"browser, no pages", "none", {bare, 7}, {"xdg-open", bare}},
        {"no CHM viewer for WinHelp", "both", {hlp, 31010}, {"xdg-open", (m_pages / "monitor.html").string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // PATH holds only this folder, so the fake viewers in it decide the case.
        m_env.Set("PATH", (m_temp / c.path).string());
        EXPECT_EQ(HelpViewerCommand(c.request), c.expected);
    }

    // A relative name is made absolute: it never reads as an option.
    m_env.Set("PATH", (m_temp / "x").string());
    // A viewer could take "-rf.chm" as options, so the expected last argument is the current
    // directory joined with the name.
    const Args relative = HelpViewerCommand({"-rf.chm", 1});
    EXPECT_EQ(relative.back(), (std::filesystem::current_path() / "-rf.chm").string());
}

TEST_F(HelpViewerTest, TheViewerGetsItsArgumentsWithoutAShell)
{
    // Blanks, quotes and a command substitution reach the viewer as they are.
    const auto odd = m_temp / "it's $(touch pwned) here" / "ENURV.chm";
    std::filesystem::create_directories(odd.parent_path());
    zeltest::WriteBytes(odd, "ITSF");
    m_env.Set("PATH", (m_temp / "x").string());
    // OpenHelp is not expected to wait for the viewer, so the test polls for the arguments file
    // below.
    OpenHelp({odd.string(), 31015});

    const auto args = m_temp / "x" / "args.txt";
    // Waits at most 200 × 50 ms, ten seconds, for the fake viewer to finish.
    for (int i = 0; i < 200 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Each argument arrives on its own line unchanged, so the odd path reached the viewer as one
    // argv entry.
    EXPECT_EQ(zeltest::ReadBytes(args), "--contextid=31015\n" + odd.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

} // namespace

// The monitor component driven as a host drives it: settings, the run
// lifecycle from the host's program and report events, show and hide
// messages, and what reaches the host and the history.
#include "MonitorFixture.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryLog.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorObserver.h"
#include "monitor/MonitorWindow.h"
#include "platform/RegEntry.h"
#include "platform/SettingsStore.h"
#include "platform/modStringRes.h"

#include <QCloseEvent>
#include <QCoreApplication>

using namespace zeltest;
using zel::Variant;

namespace {

// The first element of an event 8 payload is the window code: 2 when shown, 3 when hidden.
int16_t Code(const zel::EventData& data)
{
    return data.at(0).AsInt16();
}

} // namespace

TEST_F(MonitorTest, InitializeRegistersForReportAndProgramEventsAndStaysHidden)
{
    ASSERT_TRUE(Initialize());
    // There is one registration, for the report event 11 and the program event 2, in that order.
    ASSERT_EQ(context->Registrations().size(), 1u);
    EXPECT_EQ(context->Registrations()[0].monitorKey, kMonitorKey);
    EXPECT_EQ(context->Registrations()[0].eventIds, (std::vector<int16_t>{11, 2}));
    EXPECT_FALSE(monitor->Controller()->Visible());
    EXPECT_TRUE(context->Events().empty());
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    EXPECT_EQ(window.objectName(), "frmMonitor");
    // Captions come from resource strings in language 1033, which SetUp selects.
    EXPECT_EQ(window.lblShowTitle->Caption(), zel::GetResString(30115));
    EXPECT_EQ(window.lblTimeStamp->Caption(), zel::GetResString(30108));
    EXPECT_EQ(window.cmdNext->text().toStdString(), zel::GetResString(30066));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(MonitorTest, InitializeFailureIsPostedAsEvent9AndReleasesTheContext)
{
    // Without the station key the settings cannot be read.
    zel::SettingsStore::Current().DeleteKey(std::string(zel::RegEntry::kBasePath) + "\\ZelStation");
    // Initialize reports the failure through its return value, as well as through event 9.
    EXPECT_FALSE(Initialize());
    const auto errors = Posted(9);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(errors[0].size(), 4u);
    // The error number is 5001, and the fourth element is empty.
    EXPECT_EQ(errors[0][0].AsInt32(), 5001);
    EXPECT_TRUE(errors[0][3].IsEmpty());
    // The monitor drops its context after a failed Initialize.
    EXPECT_EQ(monitor->Context(), nullptr);
}

TEST_F(MonitorTest, SettingsAreReadWithTheirDefaults)
{
    // sampleSize and position are the stored settings; position is "left|top|width|height" in
    // twips. The remaining fields are the expected results, with empty or non-numeric parts
    // falling back to 0, 6165, 3900 and 2835.
    struct Case {
        const char* name;
        const char* sampleSize;
        const char* position;
        bool averaging;
        int left, top, width, height;
    };
    // The third case, "120||5000|", gives left 120 and width 5000, and takes the defaults top 6165
    // and height 2835. The sample size "1" gives no averaging, while "5|9" turns it on.
    const Case cases[] = {
        {"defaults", "", "", false, 0, 6165, 3900, 2835},
        {"two fields", "5|9", "100|200", true, 100, 200, 3900, 2835},
        {"sample 1 is off", "1", "120||5000|", false, 120, 6165, 5000, 2835},
        {"not a number", "abc", "x|y|z|w", false, 0, 6165, 3900, 2835},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("ZelStation", "SampleSize", c.sampleSize);
        Set(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Position", c.position);
        // Each case initialises a new monitor, so the settings written just above are the ones it
        // reads.
        ASSERT_TRUE(Initialize());
        EXPECT_EQ(monitor->Controller()->AverageAvailable(), c.averaging);
        EXPECT_EQ(monitor->Controller()->Window()->cmdAverage->isHidden(), !c.averaging);
        monitor->Terminate();
        // Terminate stores the window's rectangle as it was placed from the
        // setting, in whole pixels of 15 twips.
        const auto snapped = [](int twips) { return std::to_string(zel::RoundHalfEven(twips / 15.0) * 15); };
        const std::string stored = Get(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Position");
        EXPECT_EQ(stored, snapped(c.left) + "|" + snapped(c.top) + "|" + snapped(c.width) + "|" + snapped(c.height));
        // Resetting here keeps TearDown from terminating a monitor that is already terminated.
        monitor.reset();
    }
}

TEST_F(MonitorTest, TheStationsIconScaleReachesTheSlideView)
{
    const struct {
        const char* setting;
        zel::IconScale expected;
    } cases[] = {
        {"", {}},
        {"auto", {zel::IconScale::Mode::Auto, 1}},
        {"1.25", {zel::IconScale::Mode::Fixed, 1.25}},
        {"large", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Set("ZelStation", "IconScale", c.setting);
        ASSERT_TRUE(Initialize());
        EXPECT_EQ(monitor->Controller()->View()->IconScale(), c.expected);
        monitor->Terminate();
        monitor.reset();
    }
}

TEST_F(MonitorTest, StartWithoutASettingsPathDoesNothing)
{
    ASSERT_TRUE(Initialize());
    // Both the empty path and the blank path are ignored: no run starts, no window opens and no
    // event is posted.
    for (const char* path : {"", "   "}) {
        Start(path);
        EXPECT_FALSE(monitor->Running());
        EXPECT_FALSE(monitor->Controller()->Visible());
    }
    EXPECT_TRUE(context->Events().empty());
}

TEST_F(MonitorTest, StartWithoutASlideShowRunsWithoutSlidesAndFilesNothing)
{
    ASSERT_TRUE(Initialize());
    // The settings file has only a [Part] section, so the run has no show.
    Start(WriteSettings("NOSHOW.INI", ""));
    EXPECT_TRUE(monitor->Running());
    EXPECT_TRUE(monitor->Controller()->Visible());
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    EXPECT_TRUE(window.picSlideView->isHidden());
    // With no show, the number label shows resource string 30153 instead of "Slide n of m", and
    // every navigation button stays disabled.
    EXPECT_EQ(window.lblNumber->Caption(), zel::GetResString(30153));
    for (const auto* button : {window.cmdPrevious, window.cmdNext, window.cmdJump, window.cmdPrint, window.cmdHelp})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    End();
    EXPECT_TRUE(Posted(2).empty());  // an empty run's worst status is 0: not told
    EXPECT_FALSE(std::filesystem::exists(HistoryDir() / "History.log"));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(MonitorTest, StartShowsTheWindowOnceAndTellsTheHost)
{
    ASSERT_TRUE(Initialize());
    Start();
    Start();  // a start while running starts anew, the window is already shown
    const auto shown = Posted(8);
    ASSERT_EQ(shown.size(), 1u);
    // Code 2 means shown, and the second element names the monitor key it belongs to.
    EXPECT_EQ(Code(shown[0]), 2);
    EXPECT_EQ(shown[0][1].AsString(), kMonitorKey);
    // Showing the window stores Visible as "1" under the user's layout key.
    EXPECT_EQ(Get(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Visible"), "1");
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    EXPECT_EQ(window.lblNumber->Caption(), "Slide 1 of 4");
    EXPECT_EQ(window.property("slideCount").toInt(), 4);
    EXPECT_FALSE(window.cmdPrevious->isEnabled());
    EXPECT_TRUE(window.cmdNext->isEnabled());
    EXPECT_EQ(window.lblStatus->Caption(), zel::GetResString(30107));
}

TEST_F(MonitorTest, EndWithAnErrorTellsTheHostAndFilesTheRun)
{
    ASSERT_TRUE(Initialize());
    Start();
    ReportBore(0.2);
    End();
    const auto outcomes = Posted(2);
    ASSERT_EQ(outcomes.size(), 1u);
    // The outcome of an out-of-tolerance run is a single int16 element, 11.
    EXPECT_EQ(outcomes[0], (zel::EventData{Variant(int16_t{11})}));
    zel::CommonMonitor& controller = *monitor->Controller();
    EXPECT_EQ(controller.RunWorstStatus(), 3);
    ASSERT_NE(controller.CurrentHistory(), nullptr);
    ASSERT_EQ(controller.CurrentHistory()->HistoryLogs().Count(), 1);
    const auto record = controller.CurrentHistory()->HistoryLogs().Item(1);
    // The filed record carries tolerance 3 and status string 30111, matching the run's worst
    // status.
    EXPECT_EQ(record->Tolerance(), 3);
    EXPECT_EQ(record->Status(), zel::GetResString(30111));
    EXPECT_TRUE(std::filesystem::exists(HistoryDir() / "History.log"));
    EXPECT_EQ(controller.Window()->picTitle->BackColor(), 255);  // the error colour
    // An rfind at position 0 returning 0 means the caption starts with "Inspected ".
    EXPECT_EQ(controller.Window()->lblTimeStamp->Caption().rfind("Inspected ", 0), 0u);
}

TEST_F(MonitorTest, AbortFilesStatusZeroAndTellsTheHostNothing)
{
    ASSERT_TRUE(Initialize());
    Start();
    ReportBore(0.2);
    Abort();
    // An abort posts no outcome, but it still files the run, with tolerance 0 and status string
    // 30112.
    EXPECT_TRUE(Posted(2).empty());
    const auto* history = monitor->Controller()->CurrentHistory();
    ASSERT_EQ(history->HistoryLogs().Count(), 1);
    EXPECT_EQ(history->HistoryLogs().Item(1)->Tolerance(), 0);
    EXPECT_EQ(history->HistoryLogs().Item(1)->Status(), zel::GetResString(30112));
    EXPECT_FALSE(monitor->Running());
}

TEST_F(MonitorTest, EventsWhileIdleDoNothing)
{
    ASSERT_TRUE(Initialize());
    // With no run in progress, end, abort, report, restart and an unregistered event 7 are all
    // ignored.
    End();
    Abort();
    ReportBore(0.2);
    monitor->ProcessEvent(11, Variant(std::vector<Variant>{Variant("KR")}));
    monitor->ProcessEvent(7, Variant(std::vector<Variant>{Variant("RP")}));
    EXPECT_TRUE(context->Events().empty());
    EXPECT_FALSE(std::filesystem::exists(HistoryDir() / "History.log"));
    EXPECT_EQ(monitor->Controller()->RunWorstStatus(), 0);
}

TEST_F(MonitorTest, ReportAndRestartAreRecognisedByTheirFirstTwoLetters)
{
    struct Case {
        const char* element;
        bool report;
        bool restart;
    };
    // Only the first two letters count, ignoring case: "RP" reports and "KR" restarts. "R" is too
    // short, and "XRP" starts with other letters.
    const Case cases[] = {
        {"RP", true, false}, {"rp", true, false}, {"RPX", true, false}, {"Rp1", true, false},
        {"KR", false, true}, {"kr", false, true}, {"R", false, false},  {"XRP", false, false},
    };
    ASSERT_TRUE(Initialize());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Start();
        ReportBore(0.01);  // in tolerance: a restart files the run but tells the host nothing
        // Stores an out-of-tolerance bore without raising the event, so it counts only if the
        // element is read as a report.
        data->SetReport([] {
            zel::scenario::Report bore;
            bore.format = "ANPMD:D";
            bore.feature = "BORE";
            const double cells[] = {110.2, 110.0, 0.054, 0.0, 0.2, 0.0};
            for (int column = 0; column < 6; ++column)
                bore.cells[3][static_cast<size_t>(column)] = Variant(cells[column]);
            return bore;
        }());
        const int32_t filed = monitor->Controller()->CurrentHistory()->HistoryLogs().Count();
        monitor->ProcessEvent(11, Variant(std::vector<Variant>{Variant(c.element)}));
        // The expected worst is 3 once the stored report is taken, 0 on the new run after a
        // restart, and 1 otherwise, which is the in-tolerance 0.01 report.
        EXPECT_EQ(monitor->Controller()->ActiveShow()->WorstTolerance(), c.report ? 3 : c.restart ? 0 : 1);
        // Only a restart files a record; a report adds none.
        EXPECT_EQ(monitor->Controller()->CurrentHistory()->HistoryLogs().Count(), filed + (c.restart ? 1 : 0));
        EXPECT_TRUE(monitor->Running());
        // Aborting ends each case so that the next Start begins a fresh run.
        Abort();
    }
    EXPECT_EQ(Posted(2).size(), 2u);  // the two restarted runs were OK: [9]
}

TEST_F(MonitorTest, RestartFilesTheEndedRunAndStartsAgainWithTheSameShow)
{
    ASSERT_TRUE(Initialize());
    Start();
    ReportBore(0.2);
    // "KR" ends the out-of-tolerance run and posts 11. It files one record and then starts again
    // with worst 0 and the same four slides.
    monitor->ProcessEvent(11, Variant(std::vector<Variant>{Variant("KR")}));
    EXPECT_EQ(Posted(2), (std::vector<zel::EventData>{{Variant(int16_t{11})}}));
    EXPECT_EQ(monitor->Controller()->CurrentHistory()->HistoryLogs().Count(), 1);
    EXPECT_TRUE(monitor->Running());
    EXPECT_EQ(monitor->Controller()->ActiveShow()->WorstTolerance(), 0);
    EXPECT_EQ(monitor->Controller()->ActiveShow()->Slides().Count(), 4);
}

TEST_F(MonitorTest, MessagesShowHideAndToggleTheWindow)
{
    ASSERT_TRUE(Initialize());
    const std::string layout = std::string(kUserKey) + "\\Layout\\ZELMonitor";
    // Message 2 hides the window. Even though it is already hidden, the host still gets code 3 and
    // Visible is stored as "0".
    monitor->ProcessMessage(2, Variant());  // hidden already: still told
    EXPECT_EQ(Code(Posted(8).back()), 3);
    EXPECT_EQ(Get(layout, "Visible"), "0");
    monitor->ProcessMessage(1, Variant());
    EXPECT_EQ(Code(Posted(8).back()), 2);
    EXPECT_EQ(Get(layout, "Visible"), "1");
    EXPECT_TRUE(monitor->Controller()->Visible());
    monitor->ProcessMessage(1, Variant());  // visible: only brought forward
    EXPECT_EQ(Posted(8).size(), 2u);
    // Message 3 toggles the window: it hides a shown window and shows a hidden one, posting 3 or 2
    // accordingly.
    monitor->ProcessMessage(3, Variant());
    EXPECT_FALSE(monitor->Controller()->Visible());
    EXPECT_EQ(Code(Posted(8).back()), 3);
    monitor->ProcessMessage(3, Variant());
    EXPECT_TRUE(monitor->Controller()->Visible());
    EXPECT_EQ(Code(Posted(8).back()), 2);
}

TEST_F(MonitorTest, TerminateHidesWithoutStoringVisible)
{
    ASSERT_TRUE(Initialize());
    monitor->ProcessMessage(1, Variant());
    // Terminate posts code 3 but keeps the stored "1".
    monitor->Terminate();
    EXPECT_EQ(Code(Posted(8).back()), 3);
    EXPECT_EQ(Get(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Visible"), "1");
    // The next start shows the window as the operator left it.
    context = std::make_shared<zel::RecordingHostContext>();
    context->userKey = kUserKey;
    // The stored Visible "1" makes Initialize show the window, so code 2 is the first event
    // posted.
    ASSERT_TRUE(Initialize());
    EXPECT_TRUE(monitor->Controller()->Visible());
    EXPECT_EQ(Code(Posted(8).front()), 2);
}

TEST_F(MonitorTest, TheCloseBoxHidesTheWindowInsteadOfClosingIt)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::MonitorWindow* window = monitor->Controller()->Window();
    // close() returns false because the close is refused; the window is hidden, the host gets code
    // 3, and "0" is stored.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Code(Posted(8).back()), 3);
    EXPECT_EQ(Get(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Visible"), "0");
    // The window lives on: a message shows it again.
    monitor->ProcessMessage(1, Variant());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MonitorTest, AnUnknownActiveHistoryFolderFilesNothing)
{
    // The active history folder differs from the station's history folder. History is then
    // disabled, and nothing is filed, yet the outcome is still posted.
    Set("ZelStation", "ActiveHistoryDirectory", (temp / "elsewhere").string());
    ASSERT_TRUE(Initialize());
    Start();
    EXPECT_FALSE(monitor->Controller()->Window()->cmdHistory->isEnabled());
    ReportBore(0.2);
    End();
    EXPECT_EQ(Posted(2).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(HistoryDir() / "History.log"));
}

TEST_F(MonitorTest, AShowThatCannotBeReadIsReportedAndTheRunGoesOnWithoutSlides)
{
    ASSERT_TRUE(Initialize());
    // The settings name a show file that does not exist in the temp folder.
    Start(WriteSettings("MISSING.INI", (temp / "no such show.sld").string()));
    // The document names the file it cannot open, then the run's error box says why the show is missing.
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_NE(boxes.Requests()[0].text.find("no such show.sld"), std::string::npos);
    EXPECT_EQ(boxes.Requests()[1].title, "Error at FileSystem.ReadFile");
    EXPECT_EQ(boxes.Requests()[1].icon, zel::MessageBoxIcon::Exclamation);
    EXPECT_TRUE(monitor->Running());
    EXPECT_FALSE(monitor->Controller()->ShowLoaded());
    End();
    EXPECT_FALSE(std::filesystem::exists(HistoryDir() / "History.log"));
}

TEST_F(MonitorTest, AStationWithAReportFolderGetsThePdfOfEveryFiledRunAfterItsEndIsShown)
{
    const std::filesystem::path reports = temp / "reports";
    std::filesystem::create_directories(reports);
    // The report folder exists before Initialize reads the station settings.
    Set("ZelStation", "ReportDirectory", reports.string());
    ASSERT_TRUE(Initialize());
    Start();
    ReportBore(0.2);
    End();
    // The operator sees the end first; the report waits for the event loop.
    EXPECT_EQ(monitor->Controller()->Window()->lblStatus->Caption(), zel::GetResString(30111));
    EXPECT_TRUE(std::filesystem::is_empty(reports));
    // A page per turn of the event loop: the summary, four slides, the table.
    std::vector<std::filesystem::path> written;
    // Polls up to 100 turns of the event loop and stops at the first turn that finds a PDF.
    for (int turn = 0; turn < 100 && written.empty(); ++turn) {
        QCoreApplication::processEvents();
        for (const auto& entry : std::filesystem::directory_iterator(reports))
            if (entry.path().extension() == ".pdf")
                written.push_back(entry.path().filename());
    }
    const auto record = monitor->Controller()->CurrentHistory()->HistoryLogs().Item(1);
    ASSERT_EQ(written.size(), 1u);
    // The name is built from the show name, then an underscore and the record's ID before ".pdf".
    EXPECT_TRUE(written[0].string().starts_with("FL-200 Weld-neck flange DN100 PN16_")) << written[0];
    EXPECT_TRUE(written[0].string().ends_with("_" + std::to_string(record->ID()) + ".pdf")) << written[0];
    // The file begins with the "%PDF-" signature.
    EXPECT_EQ(ReadBytes(reports / written[0]).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(MonitorTest, AReportFolderThatIsGoneIsShownInTheErrorBoxAndTheRunStaysFiled)
{
    const std::string missing = (temp / "no reports").string();
    Set("ZelStation", "ReportDirectory", missing);
    ASSERT_TRUE(Initialize());
    Start();
    ReportBore(0.2);
    End();
    // A single turn of the event loop is enough for the missing folder to be reported.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "The report folder " + missing + " does not exist.");
    // The missing folder is reported but never created.
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_EQ(monitor->Controller()->CurrentHistory()->HistoryLogs().Count(), 1);
    // The run's history file is still written.
    EXPECT_TRUE(std::filesystem::exists(monitor->Controller()->CurrentHistory()->HistoryLogs().Item(1)->Filename()));
    EXPECT_EQ(monitor->Controller()->Window()->lblStatus->Caption(), zel::GetResString(30111));
}

TEST_F(MonitorTest, CallsBeforeInitializeOrAfterTerminateRaiseInsteadOfCrashing)
{
    // A host out of process may call in any order; a monitor without its
    // controller reports "object not set" as any entry point reports errors.
    const Variant start(std::vector<Variant>{int16_t{0}, Variant(), kFlangeSettings});
    const Variant report(std::vector<Variant>{"RP"});
    monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
    // Of these three calls made before Initialize, the test expects exactly one error box, raised
    // by ProcessEvent.
    monitor->ProcessEvent(2, start);
    monitor->ProcessMessage(1, Variant());
    monitor->ProcessMessage(3, Variant());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].title, "Error at Monitor.ProcessEvent");

    ASSERT_TRUE(Initialize());
    Start();
    monitor->Terminate();
    // Counts the events posted so far, so the calls after Terminate can be shown to add none.
    const size_t posted = context->Events().size();
    monitor->ProcessEvent(11, report);
    monitor->ProcessEvent(2, start);
    monitor->ProcessMessage(1, Variant());
    // After Terminate, the three calls add two more boxes, for 3 in total.
    EXPECT_EQ(boxes.Requests().size(), 3u);
    EXPECT_EQ(context->Events().size(), posted) << "a terminated monitor tells the host nothing";
}

TEST_F(MonitorTest, AShowMessageAfterTerminateKeepsTheStoredVisibleFlag)
{
    ASSERT_TRUE(Initialize());
    // Hiding stores Visible as "0"; the messages after Terminate leave that stored value
    // unchanged.
    monitor->ProcessMessage(2, Variant());  // the operator closed the window
    monitor->Terminate();
    monitor->ProcessMessage(1, Variant());
    monitor->ProcessMessage(3, Variant());
    EXPECT_EQ(Get(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Visible"), "0");
}

namespace {

// Writes down what the monitor tells, as a follower of its runs would see it.
struct RecordingObserver : zel::MonitorObserver {
    // Each notification is recorded as one line, in the order it arrives.
    std::vector<std::string> calls;
    void RunStarted(const zel::SlideShow& show) override { calls.push_back("started " + show.Name()); }
    void ValuesChanged(const zel::SlideShow&, const std::vector<const zel::Icon*>& icons) override
    {
        std::string line = "changed";
        for (const zel::Icon* icon : icons)
            line += " " + icon->FeatureName();
        calls.push_back(line);
    }
    void RunEnded(const zel::SlideShow&, int16_t worst, const zel::ZELHistoryLog* record,
                  const zel::ZELHistory* history) override
    {
        // "filed" is added only when both the record and the history are given.
        calls.push_back("ended " + std::to_string(worst) + (record && history ? " filed" : ""));
    }
    void RunAborted(const zel::SlideShow&, const zel::ZELHistoryLog* record, const zel::ZELHistory*) override
    {
        calls.push_back(std::string("aborted") + (record ? " filed" : ""));
    }
    void ViewChanged(const zel::SlideShow* shown) override
    {
        // The line gives the 1-based position of the shown slide, or "none" when no show is shown.
        calls.push_back("view " + (shown ? std::to_string(shown->CurrentPosition()) : std::string("none")));
    }
    void MonitorEnding() override { calls.push_back("ending"); }
};

} // namespace

TEST_F(MonitorTest, ObserversHearTheRunTheViewAndTheEnd)
{
    ASSERT_TRUE(Initialize());
    RecordingObserver observer;
    zel::CommonMonitor& controller = *monitor->Controller();
    // The observer is added after Initialize, so it hears everything from the first Start onwards.
    controller.AddObserver(observer);
    Start();
    ReportBore(0.2);
    controller.ButtonClick("Next");
    End();
    Start();
    Abort();
    monitor->Terminate();
    const std::string kFlangeName = "FL-200 Weld-neck flange DN100 PN16";
    // The view reaches slide 1 before each run is announced. Next gives view 2, End reports worst
    // 3 with a filed record, the abort is filed too, and Terminate gives "ending".
    const std::vector<std::string> expected = {
        "view 1", "started " + kFlangeName, "changed BORE", "view 2", "ended 3 filed",
        "view 1", "started " + kFlangeName, "aborted filed", "ending"};
    EXPECT_EQ(observer.calls, expected);
}

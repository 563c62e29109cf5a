// The status monitor driven as a host drives it: its layout settings, the
// show and hide messages, a part program's run through the window's texts
// and the elapsed time, the close box, the buttons and the layout.
#include "ComponentsFixture.h"

#include "components/StatusMonitor.h"
#include "components/frmStatusMonitor.h"
#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "monitor/ScreenRes.h"
#include "platform/Error.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <cmath>
#include <stdexcept>

using namespace zeltest;
using zel::Variant;

namespace {

// Fixture that drives one StatusMonitor the way a host would, on the fixture's clock and recording
// context. Its helpers send program events and messages, advance time and collect the
// display-state events the monitor posts, so each test can state what a host would observe.
class StatusMonitorTest : public ComponentsTest {
protected:
    // Terminating here makes a monitor still held at the end of a test store its layout and drop
    // its window, even when an assertion returned early.
    ~StatusMonitorTest() override
    {
        // The Terminate test resets the pointer itself, so there may be no monitor left to
        // terminate.
        if (monitor)
            monitor->Terminate();
    }

    // Each call builds a fresh monitor and replaces any earlier one; tests that initialize twice
    // call Terminate first so the old one has written its layout. Initialize returns false when
    // the settings key cannot be opened, as the failure test shows.
    bool Initialize()
    {
        // The shared clock is what Tick advances, so start times and elapsed texts come out the
        // same on every run.
        monitor = std::make_shared<zel::StatusMonitor>(clock);
        return monitor->Initialize(kStatusKey, context);
    }
    // Dereferences without a check: only valid while a window is loaded, since Unload and
    // Terminate leave monitor->Window() null.
    zel::frmStatusMonitor& Window() { return *monitor->Window(); }

    // Event 2 whose first item is 0 starts a run; the settings file path is the third item and the
    // second is left empty.
    void Start(const std::string& settingsFile)
    {
        // A start carrying only its first item is ignored, as the later malformed-data checks
        // show.
        monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{0}), Variant(), Variant(settingsFile)}));
    }
    // Event 2 with first item 1 ends the current run.
    void End() { monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{1})})); }
    // Host messages carry no data here; the tests use 1 to show, 2 to hide and 3 to toggle, and 0
    // and 7 change nothing.
    void Message(int16_t id) { monitor->ProcessMessage(id, Variant()); }
    // Moves the fake clock first and then calls the window's timer handler directly, so no real
    // second has to pass. For example, Tick(3723) after a start makes the elapsed label read "
    // 1:02:03".
    void Tick(int64_t seconds)
    {
        clock->Advance(std::chrono::seconds(seconds));
        Window().Timer1Tick();
    }

    // The display-state codes of the events 8 posted so far, then forgotten.
    std::vector<int16_t> TakeDisplayStates()
    {
        // The recording context keeps every event it ever received, so codes already returned by
        // earlier calls are skipped by count.
        std::vector<int16_t> codes;
        for (const auto& event : context->Events()) {
            if (event.eventId == 8) {
                // Every display-state event must name this monitor's key as its second item.
                EXPECT_EQ(event.data.at(1).ToText(), kStatusKey);
                codes.push_back(event.data.at(0).AsInt16());
            }
        }
        // For example, with m_seen at 2 and four codes now recorded, the first two are erased, two
        // are returned and m_seen becomes 4.
        codes.erase(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(m_seen));
        m_seen += codes.size();
        return codes;
    }

    static std::string Text(const QLabel* label) { return label->text().toStdString(); }

    // Writes a settings file with CR LF line ends whose [Part] Name is the given text, plus a
    // slide-show entry, and returns its path for Start.
    std::string Settings(const std::string& partName)
    {
        return WriteFile("PART.INI", "[Part]\r\nName=" + partName + "\r\n[SlideShow]\r\nFile=C:\\x.sld\r\n");
    }

    std::shared_ptr<zel::StatusMonitor> monitor;

private:
    // How many display-state codes earlier calls to TakeDisplayStates have already handed out.
    size_t m_seen = 0;
};

using Codes = std::vector<int16_t>;

} // namespace

// After Initialize the monitor has registered once, for event 2 alone, and the window shows its
// resource texts. Abort and Clear stay disabled until a run starts, Help is enabled and the
// one-second timer is running.
TEST_F(StatusMonitorTest, InitializeLoadsTheWindowWithItsTextsAndRegistersForProgramEvents)
{
    ASSERT_TRUE(Initialize());
    ASSERT_EQ(context->Registrations().size(), 1u);
    EXPECT_EQ(context->Registrations()[0].monitorKey, kStatusKey);
    EXPECT_EQ(context->Registrations()[0].eventIds, (std::vector<int16_t>{2}));

    zel::frmStatusMonitor& window = Window();
    EXPECT_EQ(window.objectName(), "frmStatusMonitor");
    EXPECT_EQ(window.windowTitle().toStdString(), "[Line 7 status]");
    EXPECT_EQ(Text(window.lblPromptCMM), zel::GetResString(30138));
    EXPECT_EQ(Text(window.lblCMM), zel::GetResString(30097));
    EXPECT_EQ(Text(window.lblPromptName), zel::GetResString(30093));
    EXPECT_EQ(window.cmdAbort->text().toStdString(), zel::GetResString(30095));
    // A caption too wide for its button goes onto two lines.
    EXPECT_EQ(window.cmdClear->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(),
              zel::GetResString(30096));
    EXPECT_EQ(window.cmdHelp->text().toStdString(), zel::GetResString(30008));
    EXPECT_FALSE(window.cmdAbort->isEnabled());
    EXPECT_FALSE(window.cmdClear->isEnabled());
    EXPECT_TRUE(window.cmdHelp->isEnabled());
    // The same help context is what the Help button later requests.
    EXPECT_EQ(window.property("HelpContextID").toInt(), 31015);
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.Timer1->interval(), 1000);
    EXPECT_TRUE(boxes.Requests().empty());
}

// Missing or non-numeric values fall back to left 0, top 6165 and shown; any fields after the
// first two are ignored.
TEST_F(StatusMonitorTest, PositionAndVisibleAreReadWithTheirDefaults)
{
    struct Case {
        const char* name;
        const char* position;
        const char* visible;
        int left, top;
        bool shown;
    };
    const Case cases[] = {
        {"missing", nullptr, nullptr, 0, 6165, true},
        {"both fields", "250|400", "0", 250, 400, false},
        {"four fields", "120|300|9999|9999", "1", 120, 300, true},
        {"not numbers", "x|", "abc", 0, 6165, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::RegEntry registry;
        // Both values are deleted first, so nothing written by the previous case carries over into
        // the next one.
        registry.CreateKey(kStatusLayoutKey);
        registry.DeleteValue("Position");
        registry.DeleteValue("Visible");
        if (c.position)
            Set(kStatusLayoutKey, "Position", c.position);
        if (c.visible)
            Set(kStatusLayoutKey, "Visible", c.visible);
        ASSERT_TRUE(Initialize());
        const zel::TwipsRect rect = zel::WindowRectTwips(Window());
        // The position only holds to the nearest pixel, so a tolerance of 15 twips is allowed.
        EXPECT_NEAR(rect.left, c.left, 15);
        EXPECT_NEAR(rect.top, c.top, 15);
        EXPECT_EQ(Window().isVisible(), c.shown);
        // Only a window that loads visible posts display state 2; a window that loads hidden posts
        // nothing.
        EXPECT_EQ(TakeDisplayStates(), c.shown ? Codes{2} : Codes{});
        monitor->Terminate();
        // Whatever Terminate posts is dropped here, so the next case starts with no pending codes.
        TakeDisplayStates();
    }
}

TEST_F(StatusMonitorTest, InitializeFailureIsShownInABoxAndReturnsFalse)
{
    // The parent key exists, so the failure comes from the missing subkey alone.
    zel::RegEntry().CreateKey("Monitors");
    ASSERT_FALSE((monitor = std::make_shared<zel::StatusMonitor>(clock))->Initialize("Monitors\\Missing", context));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_NE(boxes.Requests()[0].text.find("Monitors\\Missing"), std::string::npos) << boxes.Requests()[0].text;
    EXPECT_TRUE(context->Events().empty());
    EXPECT_EQ(monitor->Window(), nullptr);
}

// Showing posts 2 and hiding posts 3, but only when the visibility really changes. Only hiding
// writes Visible, which is why it reads "0" both after the show and after the hide.
TEST_F(StatusMonitorTest, ShowAndHideMessagesPostOnlyRealChangesAndStoreVisibleOnHiding)
{
    Set(kStatusLayoutKey, "Visible", "0");
    ASSERT_TRUE(Initialize());
    EXPECT_FALSE(Window().isVisible());

    Message(1);  // shows the hidden window, without storing Visible
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(TakeDisplayStates(), Codes{2});
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "0");

    Message(1);  // already shown: only the focus
    EXPECT_EQ(TakeDisplayStates(), Codes{});

    Message(3);  // toggles to hidden, storing it
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(TakeDisplayStates(), Codes{3});
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "0");

    Message(3);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(TakeDisplayStates(), Codes{2});

    Message(2);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(TakeDisplayStates(), Codes{3});

    Message(0);
    Message(7);
    EXPECT_EQ(TakeDisplayStates(), Codes{});
    EXPECT_FALSE(Window().isVisible());

    // ShowShell posts display state 4 even while the window is hidden.
    monitor->ShowShell();
    EXPECT_EQ(TakeDisplayStates(), Codes{4});
}

TEST_F(StatusMonitorTest, AnUnloadedWindowIgnoresHidingAndComesBackWithTheNextProgramEvent)
{
    Set(kStatusLayoutKey, "Visible", "0");
    ASSERT_TRUE(Initialize());
    Window().move(100, 200);
    const zel::TwipsRect rect = zel::WindowRectTwips(Window());
    // Unloading writes Position as left|top, each rounded half to even, and releases the window.
    Window().Unload();
    EXPECT_EQ(monitor->Window(), nullptr);
    // Left and top only.
    EXPECT_EQ(Get(kStatusLayoutKey, "Position"), std::to_string(zel::RoundHalfEven(rect.left)) + "|" +
                                                     std::to_string(zel::RoundHalfEven(rect.top)));

    // With no window loaded, a hide message posts nothing and leaves Visible untouched.
    Message(2);
    EXPECT_EQ(TakeDisplayStates(), Codes{});
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "0");

    // A program event brings a new window at the stored place, shown and remembered as shown.
    Start(Settings("FL-200"));
    ASSERT_NE(monitor->Window(), nullptr);
    EXPECT_TRUE(Window().isVisible());
    // The stored position was rounded to whole twips, so the new window lands within one twip of
    // it.
    EXPECT_NEAR(zel::WindowRectTwips(Window()).left, rect.left, 1);
    EXPECT_EQ(TakeDisplayStates(), Codes{2});
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "1");
    // Every value label in these tests carries a leading space before its text.
    EXPECT_EQ(Text(Window().lblName), " FL-200");
}

// A start fills the name, the clock's time and " 00:00:00", then enables Abort and Clear. The
// first timer tick replaces that with the shorter ElapsedText form " 0:00:00". An end switches to
// the finished prompts and disables both buttons.
TEST_F(StatusMonitorTest, ARunShowsNameStartAndElapsedTimeAndTheEndKeepsTheLastValues)
{
    ASSERT_TRUE(Initialize());
    zel::frmStatusMonitor& window = Window();
    Start(Settings("FL-200 flange"));
    EXPECT_TRUE(window.Running());
    EXPECT_EQ(Text(window.lblName), " FL-200 flange");
    EXPECT_EQ(Text(window.lblStart), " 2:07:09 PM");
    EXPECT_EQ(Text(window.lblElapsed), " 00:00:00");
    EXPECT_EQ(Text(window.lblCMM), " " + zel::GetResString(30038));
    EXPECT_EQ(Text(window.lblPromptStart), zel::GetResString(30092));
    EXPECT_TRUE(window.cmdAbort->isEnabled());
    EXPECT_TRUE(window.cmdClear->isEnabled());

    Tick(0);
    EXPECT_EQ(Text(window.lblElapsed), " 0:00:00");
    // 3723 s is 1 h 2 min 3 s.
    Tick(3723);
    EXPECT_EQ(Text(window.lblElapsed), " 1:02:03");

    End();
    EXPECT_FALSE(window.Running());
    EXPECT_EQ(Text(window.lblPromptName), zel::GetResString(30139));
    EXPECT_EQ(Text(window.lblPromptStart), zel::GetResString(30136));
    EXPECT_EQ(Text(window.lblPromptElapsed), zel::GetResString(30137));
    EXPECT_EQ(Text(window.lblCMM), " " + zel::GetResString(30113));
    EXPECT_FALSE(window.cmdAbort->isEnabled());
    EXPECT_FALSE(window.cmdClear->isEnabled());
    // The last run's values stay, and the timer no longer counts.
    Tick(60);
    EXPECT_EQ(Text(window.lblName), " FL-200 flange");
    EXPECT_EQ(Text(window.lblStart), " 2:07:09 PM");
    EXPECT_EQ(Text(window.lblElapsed), " 1:02:03");

    // An end while idle switches to the finished texts again; the buttons stay off.
    monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{2})}));
    EXPECT_EQ(Text(window.lblPromptName), zel::GetResString(30139));
    EXPECT_FALSE(window.cmdAbort->isEnabled());
}

// The second start resets the elapsed count: after 500 s, that is 8 min 20 s past 2:07:09 PM, the
// new start time reads 2:15:29 PM.
TEST_F(StatusMonitorTest, ASecondStartRestartsTheClockAndAMissingNameShowsEmpty)
{
    ASSERT_TRUE(Initialize());
    Start(Settings("FIRST"));
    Tick(500);
    // A file without a [Part] Name, and below a file that does not exist, both give an empty name.
    Start(WriteFile("NONAME.INI", "[SlideShow]\r\nFile=\r\n"));
    EXPECT_EQ(Text(Window().lblName), " ");
    EXPECT_EQ(Text(Window().lblStart), " 2:15:29 PM");
    EXPECT_EQ(Text(Window().lblElapsed), " 00:00:00");
    Tick(5);
    EXPECT_EQ(Text(Window().lblElapsed), " 0:00:05");

    Start((temp / "missing.ini").string());
    EXPECT_EQ(Text(Window().lblName), " ");
    // Other events and malformed data change nothing and raise nothing.
    monitor->ProcessEvent(11, Variant(std::vector<Variant>{Variant("RP")}));
    // A start event missing its path item is ignored, and the run begun before carries on.
    monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{0})}));
    monitor->ProcessEvent(2, Variant());
    EXPECT_TRUE(Window().Running());
    EXPECT_TRUE(boxes.Requests().empty());
}

// Hours below a day are written without padding; from 86400 s on, the whole days come first,
// followed by a space. For example, 90001 s is 1 day and 3601 s, giving " 1 1:00:01".
TEST_F(StatusMonitorTest, ElapsedTextHasOneHourDigitBelowTenHoursAndTheDaysInFront)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, " 0:00:00"},          {59, " 0:00:59"},          {3723, " 1:02:03"},
        {36000, " 10:00:00"},     {86399, " 23:59:59"},      {86400, " 1 0:00:00"},
        {90001, " 1 1:00:01"},    {129600, " 1 12:00:00"},   {10 * 86400 + 61, " 10 0:01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(zel::frmStatusMonitor::ElapsedText(seconds), text) << seconds;
}

// The same 90001 seconds as above, this time reached through the running timer instead of
// ElapsedText.
TEST_F(StatusMonitorTest, TwentyFiveHoursOfRunningReadOneDayOneHour)
{
    ASSERT_TRUE(Initialize());
    Start(Settings("LONG"));
    Tick(25 * 3600 + 1);
    EXPECT_EQ(Text(Window().lblElapsed), " 1 1:00:01");
}

// The close box is refused, so the window stays loaded but hidden and posts 3. Unlike the host's
// hide message, it leaves the stored Visible value as it was.
TEST_F(StatusMonitorTest, TheCloseBoxHidesAndKeepsVisibleAsStored)
{
    Set(kStatusLayoutKey, "Visible", "1");
    ASSERT_TRUE(Initialize());
    TakeDisplayStates();
    EXPECT_FALSE(Window().close());  // refused: only hidden
    ASSERT_NE(monitor->Window(), nullptr);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(TakeDisplayStates(), Codes{3});
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "1");
}

// Terminate writes Visible from the current visibility, here "1" because message 1 showed the
// window again. It writes Position as left|top, posts 3, and drops both the window and the
// context.
TEST_F(StatusMonitorTest, TerminateStoresTheFlagAndThePositionAndHides)
{
    ASSERT_TRUE(Initialize());
    Window().move(30, 40);
    const zel::TwipsRect rect = zel::WindowRectTwips(Window());
    Message(2);  // hidden by the host: Visible "0"
    Message(1);  // shown again, not stored
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "0");
    TakeDisplayStates();
    monitor->Terminate();
    EXPECT_EQ(Get(kStatusLayoutKey, "Visible"), "1");
    EXPECT_EQ(Get(kStatusLayoutKey, "Position"), std::to_string(zel::RoundHalfEven(rect.left)) + "|" +
                                                     std::to_string(zel::RoundHalfEven(rect.top)));
    EXPECT_EQ(TakeDisplayStates(), Codes{3});
    EXPECT_EQ(monitor->Window(), nullptr);
    EXPECT_EQ(monitor->Context(), nullptr);
    // After Terminate the host's late messages do nothing.
    Message(2);
    monitor->ProcessEvent(2, Variant(std::vector<Variant>{Variant(int16_t{1})}));
    EXPECT_EQ(TakeDisplayStates(), Codes{});
    // With the pointer reset, the fixture's destructor has no monitor left to terminate.
    monitor.reset();
}

namespace {

// A host whose machine commands fail.
class FailingCommandsContext : public zel::RecordingHostContext {
public:
    // Raises a zel::Error whose source becomes the title of the box that shows it.
    void CommandPostPriority(const std::string&) override { throw zel::Error(440, "Host.CommandPostPriority", "offline"); }
    // A plain exception carries no source, so the box is titled after the button handler that
    // caught it.
    void AgentAbort() override { throw std::runtime_error("agent gone"); }
};

} // namespace

// Abort calls AgentAbort once, and Clear posts a single priority command. When the host's calls
// throw, each failure appears in one box and Abort stays enabled.
TEST_F(StatusMonitorTest, ButtonsSendTheMachineCommandsAndAFailingHostCallIsOnlyShown)
{
    ASSERT_TRUE(Initialize());
    Start(Settings("P"));
    Window().cmdAbort->click();
    Window().cmdClear->click();
    EXPECT_EQ(context->AbortCount(), 1);
    EXPECT_EQ(context->Commands(), std::vector<std::string>{"%&C"});
    Window().cmdHelp->click();
    ASSERT_EQ(help.Requests().size(), 1u);
    EXPECT_EQ(help.Requests()[0].context, 31015);
    monitor->Terminate();

    // The context is replaced before Initialize, so the new monitor registers with the failing
    // host; it gets the fixture's user key.
    context = std::make_shared<FailingCommandsContext>();
    context->userKey = kUserKey;
    ASSERT_TRUE(Initialize());
    Start(Settings("P"));
    Window().cmdClear->click();
    Window().cmdAbort->click();
    EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Error at Host.CommandPostPriority", "Error at cmdAbort"}));
    EXPECT_TRUE(Window().cmdAbort->isEnabled());
}

// Positions and sizes are in twips, checked to within one pixel. The buttons sit right-aligned in
// the toolbar: with a toolbar 6000 wide and w = 1200, Help is at 4755, Clear at 3330 and Abort at
// 2085. That leaves a gap of 225 between Clear and Help and a gap of 45 between Abort and Clear.
TEST_F(StatusMonitorTest, LabelsAndButtonsFollowTheScreenMetrics)
{
    ASSERT_TRUE(Initialize());
    const zel::frmStatusMonitor& window = Window();
    const zel::ScreenRes& res = *window.Metrics();
    const double tppY = window.picToolbar->Tpp().y;
    const double pixel = window.picToolbar->Tpp().x;  // geometry rounds to whole pixels

    for (const zel::CommandButton* button : {window.cmdAbort, window.cmdClear, window.cmdHelp}) {
        EXPECT_NEAR(button->Width(), res.CmdButtonWidth(), pixel);
        EXPECT_NEAR(button->Height(), res.CmdButtonHeight(), pixel);
        EXPECT_NEAR(button->Top(), 5 * tppY, pixel);
        // The row's font size, smaller only where the caption would not fit
        // even on two lines; either way every line fits the button.
        EXPECT_LE(button->font().pointSizeF(), res.CmdButtonFontSize());
        for (const QString& line : button->text().split(QLatin1Char('\n')))
            EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(line), button->width());
    }
    EXPECT_EQ(window.cmdHelp->font().pointSizeF(), res.CmdButtonFontSize());
    EXPECT_EQ(window.cmdHelp->text().toStdString(), zel::GetResString(30008));
    EXPECT_EQ(window.lblName->font().pointSizeF(), res.CmdButtonFontSize());
    EXPECT_NEAR(window.picToolbar->Height(), res.CmdButtonHeight() + 6 * tppY, pixel);
    // The toolbar ends flush with the window's bottom edge.
    EXPECT_EQ(window.picToolbar->y() + window.picToolbar->height(), window.height());

    const double w = res.CmdButtonWidth();
    const double x = window.picToolbar->Width() - w - 45;
    EXPECT_NEAR(window.cmdHelp->Left(), x, pixel);
    EXPECT_NEAR(window.cmdClear->Left(), x - w - 225, pixel);
    EXPECT_NEAR(window.cmdAbort->Left(), x - 2 * w - 270, pixel);

    // Each value label is one prompt height plus 90 twips tall.
    const double h = window.lblPromptName->Height() + 90;
    const double width = window.picToolbar->Width() - 180;
    EXPECT_NEAR(window.lblCMM->Left(), 90, pixel);
    EXPECT_NEAR(window.lblCMM->Width(), width, pixel);
    EXPECT_NEAR(window.lblCMM->Height(), h, pixel);
    EXPECT_NEAR(window.lblPromptCMM->Top(), 180, pixel);
    EXPECT_NEAR(window.lblCMM->Top(), 180 + window.lblPromptCMM->Height() + 30, pixel);
    // This value adds up several positions that were each rounded, so two pixels of slack are
    // allowed.
    EXPECT_NEAR(window.lblPromptName->Top(), window.lblCMM->Top() + h + 90, 2 * pixel);
    // Start and Elapsed split the label width into two halves, each 45 short of half and rounded;
    // the Elapsed prompt starts 180 past that half.
    EXPECT_NEAR(window.lblStart->Width(), std::nearbyint(width / 2 - 45), pixel);
    EXPECT_NEAR(window.lblPromptElapsed->Left(), std::nearbyint(width / 2 - 45) + 180, pixel);
    EXPECT_EQ(window.lblElapsed->x(), window.lblPromptElapsed->x());
    EXPECT_EQ(window.lblStart->y(), window.lblElapsed->y());
    // The client area ends 90 twips below the last labels, then the toolbar.
    EXPECT_NEAR(window.picToolbar->Top(), window.lblStart->Top() + h + 90, 2 * pixel);
    // The width in pixels times twips per pixel gives back the design width.
    EXPECT_NEAR(window.width() * pixel, zel::frmStatusMonitor::kDesignWidth, pixel);
}

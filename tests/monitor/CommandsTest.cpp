// Toolbar commands beyond navigation: the sibling monitors a button asks to
// show, the host's menu, help, and the buttons of a one-slide show.
#include "MonitorFixture.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorWindow.h"
#include "platform/FileSystem.h"
#include "platform/HelpViewer.h"
#include "platform/RegEntry.h"
#include "platform/SettingsStore.h"

using namespace zeltest;
using zel::Variant;

namespace {

// Adds two keys beside the monitor key, each with a ProgID, so that the monitor finds them as
// siblings.
class SiblingTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        Set("Monitors\\Report", "ProgID", "Lumeno.ReportMonitor");
        Set("Monitors\\Prompt", "ProgID", "Corvath.PromptMonitor");
    }
    // Counts the settings reads of the sibling search: each search opens
    // every key beside the monitor key.
    void RemoveSiblingKeys()
    {
        // Deletes both sibling keys under the store's base path, so any later search finds
        // neither.
        for (const char* key : {"Monitors\\Report", "Monitors\\Prompt"})
            zel::SettingsStore::Current().DeleteKey(std::string(zel::RegEntry::kBasePath) + "\\" + key);
    }
};

} // namespace

// Only Report and Prompt have keys, so only their buttons show. Clicking Report posts one
// MonitorMessagePost with that key, message 1 and an empty text.
TEST_F(SiblingTest, ConfiguredSiblingsGetButtonsThatAskTheHostToShowThem)
{
    ASSERT_TRUE(Initialize());
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    EXPECT_FALSE(window.cmdReport->isHidden());
    EXPECT_FALSE(window.cmdPrompt->isHidden());
    EXPECT_TRUE(window.cmdStatus->isHidden());
    EXPECT_TRUE(window.cmdRealTimeStats->isHidden());
    EXPECT_TRUE(context->Messages().empty());  // the lookup at start posts nothing
    monitor->Controller()->ButtonClick("Report");
    ASSERT_EQ(context->Messages().size(), 1u);
    EXPECT_EQ(context->Messages()[0].monitorKey, "Monitors\\Report");
    EXPECT_EQ(context->Messages()[0].message, 1);
    EXPECT_EQ(context->Messages()[0].text, "");
}

// The second Report click still posts after the keys are gone, so it reused the first search's
// result. Prompt's click replaces that result with a fresh, empty search. The next Report click
// then searches again and also finds nothing, so the count stays at 2.
TEST_F(SiblingTest, ReportTwiceSearchesOnceAndAnotherSiblingInBetweenSearchesAgain)
{
    ASSERT_TRUE(Initialize());
    zel::CommonMonitor& controller = *monitor->Controller();
    controller.ButtonClick("Report");
    RemoveSiblingKeys();  // a second search would find nothing now
    controller.ButtonClick("Report");
    EXPECT_EQ(context->Messages().size(), 2u);
    controller.ButtonClick("Prompt");
    controller.ButtonClick("Report");
    EXPECT_EQ(context->Messages().size(), 2u);  // both searched again, and found nothing
}

// Siblings are searched beside the monitor key. Lonely has no backslash, so the search finds
// nothing, even for its own ProgID.
TEST_F(MonitorTest, AMonitorKeyWithoutABackslashFindsNoSibling)
{
    Set("Lonely", "Name", "Lonely");
    Set("Lonely", "ProgID", "Lumeno.ReportMonitor");
    // A fresh monitor replaces the fixture's, so that Initialize runs with the Lonely key.
    monitor = std::make_shared<zel::Monitor>();
    ASSERT_TRUE(monitor->Initialize("Lonely", context));
    EXPECT_FALSE(monitor->Controller()->FindSiblingMonitor("Lumeno.ReportMonitor", true));
    EXPECT_TRUE(context->Messages().empty());
}

// Menu posts event 8 with 4 and the monitor key. Once a show with a help file and topic is loaded,
// Help passes both to the help viewer.
TEST_F(MonitorTest, MenuAsksTheHostForItsShellAndHelpOpensTheShowsHelpAtTheSlidesTopic)
{
    zel::RecordingHelpViewer help;
    const auto helpFile = temp / "FLANGE.HLP";
    WriteBytes(helpFile, "help");
    const auto show = temp / "HELPED.SLD";
    zel::SlideShow helped;
    helped.Initialize();
    helped.SetHelpFile(helpFile.string());
    helped.SetHelpTopic(7);
    helped.Slides().Add().SetName("First");
    ASSERT_TRUE(helped.SaveToFile(show.string(), written));

    // Written before Initialize, so the window is laid out at this size.
    Set(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Position", "0|0|12000|4000");  // room for cmdHelp
    ASSERT_TRUE(Initialize());
    monitor->Controller()->ButtonClick("Menu");
    ASSERT_FALSE(Posted(8).empty());
    EXPECT_EQ(Posted(8).back(), (zel::EventData{Variant(int16_t{4}), Variant(kMonitorKey)}));
    Start(WriteSettings("HELPED.INI", show.string()));
    EXPECT_TRUE(monitor->Controller()->Window()->cmdHelp->isEnabled());
    monitor->Controller()->ButtonClick("Help");
    ASSERT_EQ(help.Requests().size(), 1u);
    // The file is compared in native path form.
    EXPECT_EQ(help.Requests()[0].file, zel::fs::NativePath(helpFile.string()).string());
    EXPECT_EQ(help.Requests()[0].context, 7);
}

// With one slide, Previous, Next and Jump are disabled while Print stays enabled. The history
// name, Main history, is never set by this test.
TEST_F(MonitorTest, AOneSlideShowOffersNoPaging)
{
    const auto show = temp / "ONE.SLD";
    zel::SlideShow one;
    one.Initialize();
    one.SetName("One slide");
    one.Slides().Add().SetName("Only");
    ASSERT_TRUE(one.SaveToFile(show.string(), written));
    ASSERT_TRUE(Initialize());
    Start(WriteSettings("ONE.INI", show.string()));
    const zel::MonitorWindow& window = *monitor->Controller()->Window();
    EXPECT_FALSE(window.cmdPrevious->isEnabled());
    EXPECT_FALSE(window.cmdNext->isEnabled());
    EXPECT_FALSE(window.cmdJump->isEnabled());
    EXPECT_TRUE(window.cmdPrint->isEnabled());
    EXPECT_EQ(window.lblNumber->Caption(), "Slide 1 of 1");
    EXPECT_EQ(window.lblShowTitle->Caption(), "'One slide' (history 'Main history')");
}

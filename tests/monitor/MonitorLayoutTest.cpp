// The monitor window laid out by its controller: panels, labels and the
// toolbar in twips, for the window sizes an operator gives it.
#include "MonitorFixture.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "monitor/CommonMonitor.h"
#include "monitor/MonitorWindow.h"
#include "monitor/ScreenRes.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace zeltest;

namespace {

// Message 1 shows the window first, because a hidden window is laid out only when it is shown. The
// size is given in pixels, and the resize handlers run once the pending events are processed.
zel::MonitorWindow& ResizedWindow(zel::Monitor& monitor, int width, int height)
{
    zel::MonitorWindow& window = *monitor.Controller()->Window();
    monitor.ProcessMessage(1, zel::Variant());  // a hidden window is laid out when it shows
    window.resize(width, height);
    QCoreApplication::processEvents();
    return window;
}

} // namespace

TEST_F(MonitorTest, ButtonsTakeTheScreenMetricsAndTheToolbarSitsAtTheBottom)
{
    ASSERT_TRUE(Initialize());
    zel::MonitorWindow& window = ResizedWindow(*monitor, 900, 300);
    // Metrics gives the button sizes in twips, and tppY converts toolbar pixels to twips.
    const zel::ScreenRes& res = *monitor->Controller()->Metrics();
    const double tppY = window.picToolbar->Tpp().y;
    for (const zel::CommandButton* button : window.CommandButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A tolerance of 15 twips allows one pixel of rounding at 15 twips per pixel.
        EXPECT_NEAR(button->Width(), res.CmdButtonWidth(), 15);
        EXPECT_NEAR(button->Height(), res.CmdButtonHeight(), 15);
        if (!button->isHidden()) {  // buttons not offered keep their old place
            // Visible buttons sit 5 pixels below the toolbar's top edge, measured in twips.
            EXPECT_NEAR(button->Top(), 5 * tppY, 1);
        }
    }
    // The toolbar is one button height plus 6 pixels tall: 5 pixels above the buttons and one
    // below.
    EXPECT_NEAR(window.picToolbar->Height(), res.CmdButtonHeight() + 6 * tppY, 15);
    // Pixel coordinates: the toolbar's bottom edge meets the window's bottom edge, and the main
    // panel takes the rest of the height.
    EXPECT_EQ(window.picToolbar->y() + window.picToolbar->height(), window.height());
    EXPECT_EQ(window.picMain->height(), window.height() - window.picToolbar->height());
    // cmdNext at the right edge, the others to its left in their order.
    EXPECT_NEAR(window.cmdNext->Left(), window.picToolbar->Width() - res.CmdButtonWidth() - 45, 15);
    // Compares pixel x positions, so the chain fixes the order Menu, History, Print, Jump,
    // Previous, Next from left to right.
    EXPECT_LT(window.cmdPrevious->x(), window.cmdNext->x());
    EXPECT_LT(window.cmdJump->x(), window.cmdPrevious->x());
    EXPECT_LT(window.cmdPrint->x(), window.cmdJump->x());
    EXPECT_LT(window.cmdHistory->x(), window.cmdPrint->x());
    EXPECT_LT(window.cmdMenu->x(), window.cmdHistory->x());
    // Siblings that are not configured are hidden.
    for (const zel::CommandButton* button : {window.cmdPrompt, window.cmdReport, window.cmdStatus, window.cmdRealTimeStats})
        EXPECT_TRUE(button->isHidden()) << button->objectName().toStdString();
}

TEST_F(MonitorTest, HelpDropsOutOfANarrowToolbarFirstAndComesBackWithRoom)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::MonitorWindow& window = *monitor->Controller()->Window();
    // At 300 pixels there is no room for every button: Help is both hidden and disabled, while
    // Next stays.
    ResizedWindow(*monitor, 300, 300);
    EXPECT_TRUE(window.cmdHelp->isHidden());
    EXPECT_FALSE(window.cmdHelp->isEnabled());
    EXPECT_FALSE(window.cmdNext->isHidden());
    ResizedWindow(*monitor, 1400, 300);
    EXPECT_FALSE(window.cmdHelp->isHidden());
    EXPECT_TRUE(window.cmdHelp->isEnabled());  // until the next slide says whether the show has help
    // DisplaySlide, run after Next, is what decides Help's enabled state for the slide now shown.
    monitor->Controller()->ButtonClick("Next");
    monitor->Controller()->DisplaySlide();
    EXPECT_FALSE(window.cmdHelp->isEnabled());  // the flange show names no help file
}

TEST_F(MonitorTest, MainPanelNeverGetsSmallerThan1000Twips)
{
    ASSERT_TRUE(Initialize());
    // A 20 by 20 pixel window still leaves the main panel at least 1000 twips in each direction,
    // less one pixel of rounding.
    zel::MonitorWindow& window = ResizedWindow(*monitor, 20, 20);
    EXPECT_GE(window.picMain->Width(), 1000 - 15);
    EXPECT_GE(window.picMain->Height(), 1000 - 15);
}

TEST_F(MonitorTest, TitlePanelSpansTheHeaderInTheActiveViewAndLabelsSitAtItsEdges)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::MonitorWindow& window = ResizedWindow(*monitor, 1000, 400);
    // Lays out the title and the slide view again for the new main panel size.
    monitor->Controller()->MainResize();
    EXPECT_EQ(window.picTitle->width(), window.picMain->width());
    EXPECT_EQ(window.picSlideView->y(), window.picTitle->height());
    EXPECT_EQ(window.picSlideView->height(), window.picMain->height() - window.picTitle->height());
    // The header is two label rows tall: the show title and status on top, the number below.
    EXPECT_EQ(window.picTitle->height(), 2 * window.lblShowTitle->height());
    // Both labels keep a 60 twip margin, the title from the left edge and the status from the
    // right edge.
    EXPECT_NEAR(window.lblShowTitle->Left(), 60, 15);
    EXPECT_NEAR(window.lblStatus->Left() + window.lblStatus->Width(), window.picTitle->Width() - 60, 15);
    EXPECT_EQ(window.lblNumber->y(), window.lblStatus->height());
}

TEST_F(MonitorTest, ATitleTooLongForTheHeaderEndsShortOfTheStatusAndGrowsBackWithRoom)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::MonitorWindow& window = ResizedWindow(*monitor, 300, 400);
    monitor->Controller()->MainResize();
    // The gap is the space from the title's right edge to the status's left edge; a negative value
    // would mean they overlap.
    const auto gap = [&window] {
        return window.lblStatus->x() - (window.lblShowTitle->x() + window.lblShowTitle->width());
    };
    EXPECT_GE(gap(), 0) << "the title runs into the status";
    // The title has been cut narrower than the width it asks for.
    EXPECT_LT(window.lblShowTitle->width(), window.lblShowTitle->sizeHint().width());

    ResizedWindow(*monitor, 1000, 400);
    monitor->Controller()->MainResize();
    // With room again, the title takes its full asked width.
    EXPECT_EQ(window.lblShowTitle->width(), window.lblShowTitle->sizeHint().width());
    EXPECT_GE(gap(), 0);
}

TEST_F(MonitorTest, NavigationFollowsTheShownSlide)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::CommonMonitor& controller = *monitor->Controller();
    zel::MonitorWindow& window = *controller.Window();
    // The flange show has 4 slides, so three clicks reach slide 4. The last two clicks do nothing,
    // because a disabled button ignores click().
    for (int i = 0; i < 5; ++i)
        window.cmdNext->click();
    EXPECT_EQ(window.lblNumber->Caption(), "Slide 4 of 4");
    EXPECT_FALSE(window.cmdNext->isEnabled());
    EXPECT_TRUE(window.cmdPrevious->isEnabled());
    window.cmdPrevious->click();
    // slidePosition counts from 1: Previous from slide 4 gives 3.
    EXPECT_EQ(window.property("slidePosition").toInt(), 3);
    // Out of tolerance on slide 1 only: the jump goes back there, and not from there.
    EXPECT_FALSE(window.cmdJump->isEnabled());
    // A deviation of 0.2 against 0.054 puts slide 1 out of tolerance, which enables Jump on slide
    // 3.
    ReportBore(0.2);
    EXPECT_TRUE(window.cmdJump->isEnabled());
    window.cmdJump->click();
    EXPECT_EQ(window.property("slidePosition").toInt(), 1);
    EXPECT_FALSE(window.cmdJump->isEnabled());
}

TEST_F(MonitorTest, KeysStepThroughTheSlidesOnlyWhileTheirButtonsWork)
{
    ASSERT_TRUE(Initialize());
    Start();
    zel::MonitorWindow& window = *monitor->Controller()->Window();
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    // PageDown, Right and Space each advance one slide, 1 to 2 to 3 to 4.
    press(Qt::Key_PageDown);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    press(Qt::Key_PageDown);  // past the last slide: the button is disabled
    EXPECT_EQ(window.property("slidePosition").toInt(), 4);
    // PageUp and Left each step back one slide, from 4 to 2.
    press(Qt::Key_PageUp);
    press(Qt::Key_Left);
    EXPECT_EQ(window.property("slidePosition").toInt(), 2);
    press(Qt::Key_J);  // nothing out of tolerance
    EXPECT_EQ(window.property("slidePosition").toInt(), 2);
}

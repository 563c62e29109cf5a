// The controller's layout of the monitor window, in twips: loading,
// resizing, the header panels, the toolbar and the icon windows.
#include "monitor/CommonMonitor.h"

#include "monitor/MonitorWindow.h"
#include "monitor/modSendToBack.h"

#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/LineControl.h"
#include "controls/PictureBox.h"
#include "controls/PictureBoxArray.h"
#include "controls/ResourceText.h"
#include "platform/modStringRes.h"

#include <QPainter>

#include <algorithm>

namespace zel {

namespace {

// Gaps between the toolbar's buttons, in twips.
constexpr double kButtonGap = 45;
constexpr double kGroupGap = 225;
// Labels sit this far from the panel edges, in twips.
constexpr double kLabelMargin = 60;
// The active panel is this much wider than its widest label.
constexpr double kActivePadding = 120;
// picMain never gets smaller than this, in twips.
constexpr double kMinimumMainSize = 1000;

// Sizes the label to its text, but no wider than reaches a margin short of
// `right`, the label beside it on the same row.
void ClipBefore(Label& label, const Label& right)
{
    label.adjustSize();
    const double room = right.Left() - kLabelMargin - label.Left();
    if (label.Width() > room)
        label.Move(label.Left(), label.Top(), std::max(0.0, room), label.Height());
}

} // namespace

void CommonMonitor::FormLoad()
{
    MonitorWindow& window = *m_window;
    m_loaded = false;
    window.setWindowTitle(QString::fromStdString(m_name));
    // The full-screen window covers its screen whatever rectangle is stored.
    if (!window.FullScreen())
        PlaceForm(window, m_left, m_top, m_width, m_height);

    const TwipsPerPixel tpp = TppOf(window);
    m_screenRes = std::make_unique<ScreenRes>();
    m_screenRes->Initialize(ScreenRes::ToScreenTwips(ScreenSizeTwips(window).width()),
                            static_cast<int16_t>(RoundHalfEven(tpp.x)));
    SetLabels();

    window.setWindowTitle(ResText(30071));
    const std::pair<CommandButton*, int32_t> captions[] = {
        {window.cmdPrevious, 30065}, {window.cmdNext, 30066},   {window.cmdJump, 30067},
        {window.cmdReport, 30068},   {window.cmdRealTimeStats, 30151}, {window.cmdPrompt, 30069},
        {window.cmdMenu, 30070},     {window.cmdHelp, 30008},   {window.cmdStatus, 30090},
        {window.cmdPrint, 30103},    {window.cmdHistory, 30104}, {window.cmdAverage, 30166},
    };
    for (const auto& [button, id] : captions)
        button->setText(ResText(id));
    window.Line1[0]->SetBorderColor(window.palette().color(QPalette::Dark));
    window.Line1[1]->SetBorderColor(window.palette().color(QPalette::Light));

    m_loaded = true;
    RefreshHeader();
    DisplaySlide();
}

void CommonMonitor::SetLabels()
{
    MonitorWindow& window = *m_window;
    for (Label* label : {window.lblNumber, window.lblShowTitle, window.lblStatus, window.lblTimeStamp,
                         window.lblActiveTitle, window.lblActiveStatus})
        label->SetFontSize(m_screenRes->LabelFontSize());
}

void CommonMonitor::SetButtons()
{
    MonitorWindow& window = *m_window;
    const ScreenRes& res = *m_screenRes;
    for (CommandButton* button : window.CommandButtons()) {
        button->Move(button->Left(), button->Top(), res.CmdButtonWidth(), res.CmdButtonHeight());
        button->SetFontSize(res.CmdButtonFontSize());
    }
    PictureBox& toolbar = *window.picToolbar;
    toolbar.Move(toolbar.Left(), toolbar.Top(), toolbar.Width(), res.CmdButtonHeight() + 6 * toolbar.Tpp().y);
    // An aligned toolbar stays at the bottom edge whatever its height.
    toolbar.move(0, std::max(0, window.height() - toolbar.height()));
    FormResize();
}

void CommonMonitor::FormResize()
{
    if (!m_loaded || !m_window)
        return;
    MonitorWindow& window = *m_window;
    window.picSlideView->SetFontSize(m_screenRes->TitleFontSize());
    const TwipsPerPixel tpp = TppOf(window);
    const double innerWidth = window.width() * tpp.x;
    const double innerHeight = window.height() * tpp.y;
    window.picMain->Move(0, 0, std::max(kMinimumMainSize, innerWidth),
                         std::max(kMinimumMainSize, innerHeight - window.picToolbar->Height()));
    window.picSlideView->Refresh();
}

void CommonMonitor::MainResize()
{
    if (!m_window)
        return;
    MonitorWindow& window = *m_window;
    const PictureBox& main = *window.picMain;
    const double w = std::max(window.lblActiveTitle->Width(), window.lblActiveStatus->Width()) + kActivePadding;
    const double h = 2 * window.lblShowTitle->Height();
    window.picActive->Move(main.Width() - w, 0, w, h);
    window.picTitle->Move(0, 0, m_activeView ? main.Width() : main.Width() - window.picActive->Width(), h);
    window.picSlideView->Move(0, window.picTitle->Height(), main.Width(),
                              std::max(0.0, main.Height() - window.picTitle->Height()));
    // In the active view the title panel spans the header and covers the
    // (empty) active panel; otherwise the active panel shows beside it.
    if (m_activeView)
        window.picTitle->raise();
    else
        window.picActive->raise();
}

void CommonMonitor::TitleResize()
{
    if (!m_window)
        return;
    MonitorWindow& window = *m_window;
    const double width = window.picTitle->Width();
    window.lblShowTitle->Move(kLabelMargin, 0);
    window.lblTimeStamp->Move(kLabelMargin, window.lblShowTitle->Height());
    window.lblStatus->Move(width - window.lblStatus->Width() - kLabelMargin, 0);
    window.lblNumber->Move(width - window.lblNumber->Width() - kLabelMargin, window.lblStatus->Height());
    // A long title ends short of the status on its right rather than run
    // into it: the narrower title panel of the past-run and average views
    // leaves less room.
    ClipBefore(*window.lblShowTitle, *window.lblStatus);
    ClipBefore(*window.lblTimeStamp, *window.lblNumber);
}

void CommonMonitor::ActiveResize()
{
    if (!m_window)
        return;
    MonitorWindow& window = *m_window;
    window.lblActiveTitle->Move(kLabelMargin, 0);
    window.lblActiveStatus->Move(kLabelMargin, window.lblActiveTitle->Height());
}

void CommonMonitor::ToolbarResize()
{
    if (!m_screenRes || !m_window)
        return;
    MonitorWindow& window = *m_window;
    const PictureBox& toolbar = *window.picToolbar;
    const TwipsPerPixel tpp = toolbar.Tpp();
    const double buttonWidth = m_screenRes->CmdButtonWidth();
    const double top = 5 * tpp.y;

    double x = toolbar.Width() - buttonWidth - kButtonGap;
    window.cmdHelp->hide();
    window.cmdHelp->setEnabled(false);
    window.cmdNext->Move(x, top);

    // Right to left; buttons that are not offered keep their old place (they are hidden).
    const struct {
        CommandButton* button;
        double gap;
        bool placed;
    } row[] = {
        {window.cmdPrevious, kButtonGap, true},
        {window.cmdJump, kButtonGap, true},
        {window.cmdPrint, kButtonGap, true},
        {window.cmdHistory, kGroupGap, m_historyAvailable},
        {window.cmdAverage, kButtonGap, m_averageAvailable},
        {window.cmdMenu, kGroupGap, true},
        {window.cmdPrompt, kButtonGap, window.cmdPrompt->isEnabled()},
        {window.cmdReport, kButtonGap, m_reportMonitorAvailable},
        {window.cmdRealTimeStats, kButtonGap, window.cmdRealTimeStats->isEnabled()},
        {window.cmdStatus, kButtonGap, window.cmdStatus->isEnabled()},
    };
    for (const auto& [button, gap, placed] : row) {
        if (!placed)
            continue;
        x -= buttonWidth + gap;
        button->Move(x, top);
    }
    if (buttonWidth < x) {
        window.cmdHelp->show();
        window.cmdHelp->setEnabled(true);
        window.cmdHelp->Move(x - buttonWidth - kButtonGap, top);
    }

    window.Line1[0]->SetEnds(tpp.x, 0, toolbar.Width(), 0);
    window.Line1[1]->SetEnds(tpp.x, tpp.y, toolbar.Width(), tpp.y);
}

void CommonMonitor::TitlePaint(QPainter& painter)
{
    const PictureBox& panel = *m_window->picTitle;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, panel.height() - 1, panel.width() - 1, panel.height() - 1);
}

void CommonMonitor::ActivePaint(QPainter& painter)
{
    const PictureBox& panel = *m_window->picActive;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, 0, 0, panel.height() - 1);
    painter.drawLine(0, panel.height() - 1, panel.width() - 1, panel.height() - 1);
}

void CommonMonitor::TitleClick()
{
    if (m_window)
        SendToBottom(*m_window);
}

PictureBox* CommonMonitor::CreateIcon()
{
    return m_window ? m_window->picIconView->Load() : nullptr;
}

} // namespace zel

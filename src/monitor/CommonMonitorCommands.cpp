// The toolbar's commands and putting the shown slide on screen.
#include "monitor/CommonMonitor.h"

#include "monitor/MonitorOwner.h"
#include "monitor/MonitorWindow.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <QGuiApplication>

namespace zel {

namespace {

constexpr int32_t kNoSlides = 30153;
constexpr int32_t kSlideNumber = 30154;

} // namespace

void CommonMonitor::ButtonClick(const std::string& sKey)
{
    // A failing command ends the click without a word.
    try {
        SlideShow* document = ShownDocument();
        const auto navigate = [&](void (SlideShow::*move)()) {
            if (!document)
                throw Error(err::kObjectNotSet, "CommonMonitor.ButtonClick", "No document is shown");
            (document->*move)();
            DisplaySlide();
        };
        if (sKey == "Previous")
            navigate(&SlideShow::MovePrevious);
        else if (sKey == "Next")
            navigate(&SlideShow::MoveNext);
        else if (sKey == "Jump")
            navigate(&SlideShow::MoveNextOutOfTol);
        else if (sKey == "Menu" && m_monitor)
            m_monitor->ShowShell();
        else if (sKey == "Prompt")
            FindSiblingMonitor(kPromptMonitorProgId, true);
        else if (sKey == "Report")
            FindSiblingMonitor(kReportMonitorProgId, true);
        else if (sKey == "Status")
            FindSiblingMonitor(kStatusMonitorProgId, true);
        else if (sKey == "RealTimeStats")
            FindSiblingMonitor(kRealTimeStatsProgId, true);
        else if (sKey == "Average")
            AverageCommand();

        if (m_terminating || !m_window)
            return;
        SetNavigationButtons();
    } catch (...) {
    }
}

void CommonMonitor::SetNavigationButtons()
{
    // The command may have changed the view: take the shown document afresh.
    const SlideShow* document = ShownDocument();
    const bool noShow = NoShow();
    if (!document && !noShow)
        throw Error(err::kObjectNotSet, "CommonMonitor.ButtonClick", "No document is shown");
    MonitorWindow& window = *m_window;
    window.cmdPrevious->setEnabled(!(noShow || document->IsFirstSlide()));
    window.cmdNext->setEnabled(!(noShow || document->IsLastSlide()));
    window.cmdJump->setEnabled(!noShow && document->IsOutOfTolerance());
}

void CommonMonitor::DisplaySlide()
{
    if (!m_window)
        return;
    MonitorWindow& window = *m_window;
    try {
        if (NoShow()) {
            window.picSlideView->hide();
            for (CommandButton* button :
                 {window.cmdPrint, window.cmdPrevious, window.cmdNext, window.cmdJump, window.cmdHelp})
                button->setEnabled(false);
            window.lblNumber->SetCaption(GetResString(kNoSlides));
            window.ClearShownSlide();
            return;
        }
        window.picSlideView->show();
        SetBusyCursor(true);
        if (m_screenRes)
            window.picSlideView->SetFontSize(m_screenRes->TitleFontSize());
        SlideShow* shown = ShownDocument();
        if (!shown)
            throw Error(err::kObjectNotSet, "CommonMonitor.DisplaySlide", "No document is shown");
        SlideShow& document = *shown;
        const Slide& slide = document.ActiveSlide();
        if (m_slideView)
            m_slideView->SetSlide(&slide);
        window.cmdPrint->setEnabled(true);
        window.cmdPrevious->setEnabled(!document.IsFirstSlide());
        window.cmdNext->setEnabled(!document.IsLastSlide());
        window.cmdJump->setEnabled(document.IsOutOfTolerance());
        window.cmdHelp->setEnabled(document.HelpAvailable());
        SetBusyCursor(false);
        const int32_t count = document.Slides().Count();
        window.lblNumber->SetCaption(
            FormatResString(kSlideNumber, {std::to_string(document.CurrentPosition()), std::to_string(count)}));
        window.SetShownSlide(slide.Name(), document.CurrentPosition(), count);
        TitleResize();
    } catch (const Error& error) {
        SetBusyCursor(false);
        ShowErrorMessage(error);
    } catch (const std::exception& error) {
        SetBusyCursor(false);
        ShowErrorMessage(Error(err::kInternalError, "CommonMonitor.DisplaySlide", error.what()));
    }
}

void CommonMonitor::SetBusyCursor(bool busy)
{
    if (!m_window)
        return;
    if (busy)
        m_window->setCursor(Qt::BusyCursor);
    else
        m_window->unsetCursor();
}

} // namespace zel

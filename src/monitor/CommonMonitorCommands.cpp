// The toolbar's commands and putting the shown slide on screen.
#include "monitor/CommonMonitor.h"

#include "monitor/HistoryWindows.h"
#include "monitor/MonitorOwner.h"
#include "monitor/MonitorWindow.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <QCoreApplication>

namespace zel {

namespace {

constexpr int32_t kNoSlides = 30153;
constexpr int32_t kSlideNumber = 30154;

} // namespace

// Runs one toolbar command under a strong self-reference and a depth count, and releases the
// window only after the outermost click has unwound. The count matters because HistoryCommand
// calls processEvents, which can deliver another click while this one is still on the stack.
void CommonMonitor::ButtonClick(const std::string& sKey)
{
    // When the monitor is held by a shared_ptr, this reference keeps it alive even if the command
    // makes its owner let go. Otherwise keepAlive is empty and holds nothing.
    const auto keepAlive = weak_from_this().lock();
    // A nested click raises the depth to 2. Only the outermost return brings it back to 0 and lets
    // the window be reset.
    ++m_commandDepth;
    RunCommand(sKey);
    --m_commandDepth;
    // Terminated meanwhile: the window whose button ran the command goes once
    // its click has returned to the event loop.
    if (m_terminating && m_commandDepth == 0)
        m_window.reset();
}

void CommonMonitor::RunCommand(const std::string& sKey)
{
    // A failing command ends the click without a word.
    try {
        // The document is read once, before the command runs. Navigation throws when it is null,
        // and the catch below swallows that throw. Help is simply skipped when it is null.
        SlideShow* document = ShownDocument();
        // Each navigation key moves the shown document through the given member function and then
        // repaints. For example, "Next" calls MoveNext and then DisplaySlide.
        const auto navigate = [&](void (SlideShow::*move)()) {
            if (!document)
                throw Error(err::kObjectNotSet, "CommonMonitor.ButtonClick", "No document is shown");
            (document->*move)();
            DisplaySlide();
        };
        // A key that matches no branch runs nothing here; only the navigation buttons are
        // refreshed. "Menu" requires m_monitor and "Print" requires a window; without them these
        // keys also do nothing.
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
        else if (sKey == "History")
            HistoryCommand();
        else if (sKey == "Average")
            AverageCommand();
        else if (sKey == "Print" && m_window)
            m_printer.PrintDisplay(*m_window->picMain, *m_window->picPrint, *m_window);
        else if (sKey == "Help" && document)
            ShowSlideShowHelp(document->HelpFile(), document->ActiveHelpTopic());

        // The command may have terminated the monitor, for example during a dialog. The window may
        // then be gone, so its buttons are left untouched.
        if (m_terminating || !m_window)
            return;
        // This throws when a show is on but no document is shown. The catch below ends the click
        // quietly.
        SetNavigationButtons();
    } catch (...) {
    }
}

void CommonMonitor::HistoryCommand()
{
    // A History command already in progress, for example one whose dialog is open while a nested
    // click arrives, makes a second one return at once.
    if (m_historyFolderWindow || m_historyRecordWindow)
        return;
    // Each window lives for this command only; Terminate may abort it meanwhile.
    WindowPtr<FormHistorys> folderWindow;
    WindowPtr<FormHistory> recordWindow;
    // Gives either history window the monitor's status colors.
    const auto colored = [this](HistoryWindow& window) {
        window.SetColors(m_colors.empty, m_colors.ok, m_colors.warning, m_colors.error, kNeutralColor, kWhite);
    };
    // The folder step runs only when a collection exists. The record step runs in
    // m_currentHistory. Choosing the active run in either window switches to ViewActive and skips
    // whatever follows.
    const auto pick = [&] {
        bool activeChosen = false;
        if (m_historyCollection) {
            folderWindow = MakeWindow<FormHistorys>();
            m_historyFolderWindow = folderWindow.get();
            colored(*folderWindow);
            const auto chosen = folderWindow->SelectHistory(m_historyCollection.get());
            activeChosen = folderWindow->ActiveSelected();
            // Cancel keeps the current history: a run under way still files
            // into the folder it was started for.
            if (!chosen && !activeChosen)
                return;
            if (chosen)
                m_currentHistory = chosen;
            if (activeChosen && !m_terminating)
                ViewActive();
        }
        std::shared_ptr<ZELHistoryLog> record;
        if (!activeChosen && m_currentHistory && !m_terminating) {
            // Pending events, clicks among them, are handled here. The raw pointers set above are
            // what make a nested History click return early.
            QCoreApplication::processEvents();
            recordWindow = MakeWindow<FormHistory>();
            m_historyRecordWindow = recordWindow.get();
            colored(*recordWindow);
            // record stays null when the operator cancels or picks the active run; ActiveSelected
            // tells these two cases apart below.
            record = recordWindow->SelectLog(m_currentHistory);
        }
        if (!activeChosen && !m_terminating) {
            QCoreApplication::processEvents();
            // The busy cursor stays on while the record file loads and is cleared after pick has
            // finished.
            SetBusyCursor(true);
            if (record)
                ViewHistoryLog(record);
            else if (recordWindow && recordWindow->ActiveSelected())
                ViewActive();
        }
    };
    ShowingFailure("CommonMonitor.HistoryCommand", pick);
    // Both windows are destroyed when this method returns. The raw pointers are cleared so that
    // they never dangle.
    m_historyFolderWindow = nullptr;
    m_historyRecordWindow = nullptr;
    SetBusyCursor(false);
}

void CommonMonitor::SetNavigationButtons()
{
    // The command may have changed the view: take the shown document afresh.
    const SlideShow* document = ShownDocument();
    // When there is no show, the short-circuit tests below never dereference a null document.
    const bool noShow = NoShow();
    if (!document && !noShow)
        throw Error(err::kObjectNotSet, "CommonMonitor.ButtonClick", "No document is shown");
    MonitorWindow& window = *m_window;
    // With a show on and the first slide active, Previous is disabled. With no show, both buttons
    // are disabled.
    window.cmdPrevious->setEnabled(!(noShow || document->IsFirstSlide()));
    window.cmdNext->setEnabled(!(noShow || document->IsLastSlide()));
    window.cmdJump->setEnabled(JumpAvailable(document));
}

// Jump is offered only when a show exists, a document is shown, and that document is out of
// tolerance.
bool CommonMonitor::JumpAvailable(const SlideShow* shown) const
{
    return !NoShow() && shown && shown->IsOutOfTolerance();
}

void CommonMonitor::DisplaySlide()
{
    if (!m_window)
        return;
    MonitorWindow& window = *m_window;
    const auto show = [&] {
        const SlideShow* shownDocument = ShownDocument();
        // A show without slides has nothing to show, as no show has.
        if (NoShow() || (shownDocument && shownDocument->Slides().Count() == 0)) {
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
        // If the document is null here while a show exists, the throw is handled by
        // ShowingFailure.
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
        window.cmdJump->setEnabled(JumpAvailable(&document));
        window.cmdHelp->setEnabled(document.HelpAvailable());
        // The cursor is cleared here on success, or at the failure branch below if the lambda
        // stops early.
        SetBusyCursor(false);
        // With position 3 of 12, kSlideNumber is formatted with "3" and "12".
        const int32_t count = document.Slides().Count();
        window.lblNumber->SetCaption(
            FormatResString(kSlideNumber, {std::to_string(document.CurrentPosition()), std::to_string(count)}));
        window.SetShownSlide(slide.Name(), document.CurrentPosition(), count);
        // The header is laid out again because the number caption, and so its width, has just
        // changed.
        TitleResize();
    };
    if (!ShowingFailure("CommonMonitor.DisplaySlide", show))
        SetBusyCursor(false);
    // Observers are told on every path, failure included. They receive null whenever no show is
    // on.
    const SlideShow* shown = NoShow() ? nullptr : ShownDocument();
    TellObservers([&](MonitorObserver& observer) { observer.ViewChanged(shown); });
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

/*
 * Builds the five-panel history dialog in code and runs it. The base class lays out the controls
 * in twips, scaled by the screen's twips per pixel, and pages through a 1-based list, while each
 * twin supplies Count, FillItem, SelectEnabled and KeepResult. ShowModal sets texts and layout,
 * resets the page and selection, then calls exec. Buttons and panel clicks change m_top and
 * m_selected and repaint through ShowItems and PaintItem. SelectHistory and SelectLog set m_list
 * only while the window is open and clear it afterwards, so Count is 0 outside those calls.
 */
#include "monitor/HistoryWindows.h"

#include "controls/CommandButton.h"
#include "controls/Control.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/ResourceText.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryCollection.h"
#include "history/ZELHistoryLog.h"
#include "platform/Error.h"
#include "platform/Guards.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace zel {

namespace {

// The window's design size in twips. At 15 twips per pixel, ShowModal makes it 7845/15 = 523 by
// 6075/15 = 405 pixels.
constexpr double kDesignWidth = 7845;
constexpr double kDesignHeight = 6075;
constexpr double kPanelWidth = 6000;
constexpr double kMargin = 120;
constexpr double kLabelInset = 60;

// Packs a colour as r + 256g + 65536b; Rgb(255, 255, 0) = 255 + 65280 = 65535.
constexpr int32_t Rgb(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

} // namespace

// The colours are in the order Color(1) to Color(6) returns them: empty, OK, warning, error, blank
// panel, filled folder panel.
HistoryWindow::HistoryWindow(const QString& name)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_colors{Rgb(0, 255, 255), Rgb(0, 255, 0), Rgb(255, 255, 0), Rgb(255, 0, 0), Rgb(196, 196, 196), Rgb(0, 0, 0)}
{
    setObjectName(name);
    setModal(true);
    setProperty("HelpContextID", kHelpContextId);
    BuildControls();
}

void HistoryWindow::BuildControls()
{
    picMain = Named(new PictureBox(this), QStringLiteral("picMain"));
    for (int i = 0; i < kPanels; ++i) {
        const auto k = static_cast<size_t>(i);
        picItem[k] = Named(new PictureBox(picMain, static_cast<int16_t>(i)), "picItem", i);
        lblName[k] = Named(new Label(picItem[k]), "lblName", i);
        lblStatus[k] = Named(new Label(picItem[k]), "lblStatus", i);
        lblDate[k] = Named(new Label(picItem[k], Qt::AlignRight), "lblDate", i);
        // A click on the panel or on any of its three labels selects that panel; the call runs
        // through Guarded.
        const auto select = [this, i] { Guarded("SelectItem", [&] { SelectItem(i); }); };
        connect(picItem[k], &PictureBox::Click, this, select);
        for (Label* label : {lblName[k], lblStatus[k], lblDate[k]})
            connect(label, &Label::Click, this, select);
        // PaintItem draws the frame only on the panel showing the selected entry.
        connect(picItem[k], &PictureBox::Paint, this, [this, i](QPainter& painter) { PaintItem(i, painter); });
    }
    cmdSelect = Named(new CommandButton(this), QStringLiteral("cmdSelect"));
    cmdActive = Named(new CommandButton(this), QStringLiteral("cmdActive"));
    cmdCancel = Named(new CommandButton(this), QStringLiteral("cmdCancel"));
    cmdHelp = Named(new CommandButton(this), QStringLiteral("cmdHelp"));
    cmdUp = Named(new CommandButton(this), QStringLiteral("cmdUp"));
    cmdDown = Named(new CommandButton(this), QStringLiteral("cmdDown"));

    connect(cmdSelect, &CommandButton::clicked, this, [this] {
        Guarded("cmdSelect", [this] {
            // ShowModal disables cmdSelect, and only SelectItem enables it, so m_selected holds a
            // valid entry here.
            KeepResult(m_selected);
            done(Accepted);
        });
    });
    // The result stays empty, so the caller sees ActiveSelected true and no result.
    connect(cmdActive, &CommandButton::clicked, this, [this] {
        m_activeSelected = true;
        done(Rejected);
    });
    connect(cmdCancel, &CommandButton::clicked, this, [this] { done(Rejected); });
    connect(cmdHelp, &CommandButton::clicked, this, [] { ShowHelpContext(kHelpContextId); });
    // cmdUp is enabled only when m_top is not 1, and cmdDown only when entries lie past the last
    // panel, so m_top stays between 1 and count - 4 (or 1).
    connect(cmdUp, &CommandButton::clicked, this, [this] {
        Guarded("cmdUp", [this] {
            --m_top;
            ShowItems();
        });
    });
    connect(cmdDown, &CommandButton::clicked, this, [this] {
        Guarded("cmdDown", [this] {
            ++m_top;
            ShowItems();
        });
    });
}

void HistoryWindow::Guarded(const char* what, const std::function<void()>& action)
{
    ShowingFailure(what, action);
}

void HistoryWindow::SetColors(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6)
{
    m_colors = {c1, c2, c3, c4, c5, c6};
}

void HistoryWindow::AbortProcessing()
{
    // The click is posted, so the window closes from its own event loop.
    IgnoringFailure([this] { PostControlClick(cmdCancel); });
}

void HistoryWindow::ShowModal()
{
    ApplySystemFont(*this);
    const TwipsPerPixel tpp = TppOf(*this);
    // Resizing comes before CenterForm so centring uses the design size; ArrangeControls later
    // fixes the final size but keeps this top-left corner.
    resize(RoundHalfEven(kDesignWidth / tpp.x), RoundHalfEven(kDesignHeight / tpp.y));
    CenterForm(*this);

    setWindowTitle(ResText(30102));
    const std::pair<CommandButton*, int32_t> captions[] = {
        {cmdCancel, 30005}, {cmdHelp, 30008}, {cmdSelect, 30098},
        {cmdActive, 30099}, {cmdUp, 30100},   {cmdDown, 30101},
    };
    for (const auto& [button, id] : captions)
        button->setText(ResText(id));

    // ScreenRes must be initialised before ArrangeControls reads its font and button sizes from
    // it.
    m_screenRes.Initialize(ScreenRes::ToScreenTwips(ScreenSizeTwips(*this).width()),
                           static_cast<int16_t>(RoundHalfEven(tpp.x)));
    ArrangeControls();

    // The same window can be shown again, so each showing starts on the first page with nothing
    // selected.
    cmdSelect->setEnabled(false);
    m_selected = -1;
    m_top = 1;
    ShowItems();
    exec();
}

void HistoryWindow::ArrangeControls()
{
    const TwipsPerPixel tpp = TppOf(*this);
    const std::array buttons{cmdSelect, cmdActive, cmdCancel, cmdHelp, cmdUp, cmdDown};
    for (CommandButton* button : buttons) {
        button->SetFontSize(m_screenRes.CmdButtonFontSize());
        button->Move(button->Left(), button->Top(), m_screenRes.CmdButtonWidth(), m_screenRes.CmdButtonHeight());
    }
    double y = 0;
    for (int i = 0; i < kPanels; ++i) {
        const auto k = static_cast<size_t>(i);
        for (Label* label : {lblName[k], lblStatus[k], lblDate[k]})
            label->SetFontSize(m_screenRes.LabelFontSize());
        // A panel is as tall as both labels plus 180 twips, and panels overlap by one pixel. With
        // 240-twip labels at 15 twips per pixel, the height is 660 and the next panel starts 645
        // lower.
        const double height = lblName[k]->Height() + lblStatus[k]->Height() + 180;
        picItem[k]->Move(0, y, kPanelWidth, height);
        y += height - tpp.y;  // neighbouring panels share one pixel
        lblName[k]->Move(kLabelInset, kLabelInset);
        lblStatus[k]->Move(kLabelInset, lblName[k]->Height() + kLabelInset);
        lblDate[k]->Move(picItem[k]->Width() - lblDate[k]->Width() - kLabelInset, kLabelInset);
    }
    const PictureBox& first = *picItem[0];
    // Sized from panel 0: its width plus four pixels, and five times its height.
    picMain->Move(kMargin, kMargin, first.Width() + 4 * tpp.x, kPanels * first.Height());
    const double mainRight = picMain->Left() + picMain->Width();
    cmdUp->Move(mainRight + kMargin, kMargin);
    cmdDown->Move(cmdUp->Left(), cmdUp->Height() + 240);

    // The larger of two widths: picMain plus the paging buttons, or the four bottom buttons with
    // their gaps.
    const double clientWidth = std::max(mainRight + cmdUp->Width() + 240, 4 * cmdSelect->Width() + 600);
    const double clientHeight = kPanels * first.Height() + cmdSelect->Height() + 360;
    // The window keeps its top-left corner. Its frame is a fixed dialog's:
    // a window manager must not resize what the panels do not follow.
    const QPoint topLeft = pos();
    setFixedSize(RoundHalfEven(clientWidth / tpp.x), RoundHalfEven(clientHeight / tpp.y));
    move(topLeft);

    const double top = picMain->Top() + picMain->Height() + kMargin;
    double right = clientWidth - kMargin;
    // Placed from right to left, so Help sits at the right edge, followed by Cancel, Active and
    // Select.
    for (CommandButton* button : {cmdHelp, cmdCancel, cmdActive, cmdSelect}) {
        button->Move(right - button->Width(), top);
        right -= button->Width() + kMargin;
    }
}

void HistoryWindow::ShowItems()
{
    // Panel i shows entry m_top + i. With 3 entries and m_top 1, panels 3 and 4 are blanked and
    // take colour 5.
    const int32_t count = Count();
    for (int i = 0; i < kPanels; ++i) {
        const auto k = static_cast<size_t>(i);
        const int32_t n = m_top + i;
        if (n > count) {
            for (Label* label : {lblName[k], lblStatus[k], lblDate[k]})
                label->SetCaption("");
            picItem[k]->SetBackColor(Color(5));
        } else {
            FillItem(i, n);
            picItem[k]->Refresh();
        }
        // The date is placed again after the captions are set.
        PlaceDate(i);
    }
    if (count == 0) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
    } else {
        cmdUp->setEnabled(m_top != 1);
        cmdDown->setEnabled(m_top + kPanels <= count);
    }
}

void HistoryWindow::PlaceDate(int i)
{
    const auto k = static_cast<size_t>(i);
    // FormHistory puts the date on the status line, FormHistorys on the name line.
    const double top = DateOnSecondLine() ? lblStatus[k]->Top() : kLabelInset;
    lblDate[k]->Move(picItem[k]->Width() - lblDate[k]->Width() - kLabelInset, top);
}

void HistoryWindow::SelectItem(int i)
{
    const int32_t n = i + m_top;
    if (n > Count())
        return;  // a blank panel
    const int16_t old = m_selected;
    m_selected = static_cast<int16_t>(n);
    // The previously selected panel is repainted only if it is on this page, to clear its frame.
    if (old >= m_top && old <= m_top + kPanels - 1)
        picItem[static_cast<size_t>(old - m_top)]->Refresh();
    picItem[static_cast<size_t>(i)]->Refresh();
    cmdSelect->setEnabled(SelectEnabled(n));
}

void HistoryWindow::PaintItem(int i, QPainter& painter)
{
    // Only the panel showing the selected entry passes; with m_selected at -1 and m_top at least
    // 1, the difference is negative and nothing is framed.
    if (m_selected - m_top != i)
        return;
    const PictureBox& panel = *picItem[static_cast<size_t>(i)];
    const int w = panel.width();
    const int h = panel.height();
    painter.setPen(QPen(Qt::black, 0));
    // Two nested rectangles make a frame two pixels wide.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 3, h - 3)));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 4, h - 4)));
}

void HistoryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelpContext(kHelpContextId);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Esc closes the window like cmdCancel and leaves m_activeSelected false.
void HistoryWindow::reject()
{
    // Esc is cmdCancel.
    done(Rejected);
}

FormHistorys::FormHistorys() : HistoryWindow(QStringLiteral("FormHistorys")) {}

std::shared_ptr<ZELHistory> FormHistorys::SelectHistory(const ZELHistoryCollection* collection)
{
    m_activeSelected = false;
    m_result.reset();
    try {
        // No folders returns nullptr and one folder returns that folder; neither opens the window
        // or sets m_list.
        if (!collection || collection->Count() == 0)
            return nullptr;
        if (collection->Count() == 1)
            return collection->Item(1);
        m_list = collection;
        ShowModal();
    } catch (const Error& error) {
        ShowErrorMessage(error);
        m_activeSelected = false;
        m_result.reset();
    }
    m_list = nullptr;
    return m_result;
}

int32_t FormHistorys::Count() const
{
    return m_list ? m_list->Count() : 0;
}

void FormHistorys::FillItem(int i, int32_t n)
{
    const auto k = static_cast<size_t>(i);
    const ZELHistory& folder = *m_list->Item(n);
    const int32_t records = folder.HistoryLogs().Count();
    lblName[k]->SetCaption(folder.Title());
    lblStatus[k]->SetCaption(folder.Directory());
    lblDate[k]->SetCaption(std::to_string(records) + " [parts]");
    // A folder with records gets colour 6, an empty folder colour 5.
    picItem[k]->SetBackColor(records > 0 ? Color(6) : Color(5));
}

bool FormHistorys::SelectEnabled(int32_t n) const
{
    // A folder with no records cannot be chosen.
    return m_list->Item(n)->HistoryLogs().Count() > 0;
}

void FormHistorys::KeepResult(int32_t n)
{
    m_result = m_list->Item(n);
}

FormHistory::FormHistory() : HistoryWindow(QStringLiteral("FormHistory")) {}

std::shared_ptr<ZELHistoryLog> FormHistory::SelectLog(std::shared_ptr<ZELHistory> history)
{
    m_activeSelected = false;
    m_result.reset();
    try {
        // m_list shares ownership of the history while the window is open.
        m_list = std::move(history);
        ShowModal();
    } catch (const Error& error) {
        ShowErrorMessage(error);
        m_activeSelected = false;
        m_result.reset();
    }
    m_list.reset();
    return m_result;
}

int32_t FormHistory::Count() const
{
    return m_list ? m_list->HistoryLogs().Count() : 0;
}

void FormHistory::FillItem(int i, int32_t n)
{
    const auto k = static_cast<size_t>(i);
    const ZELHistoryLog& record = *m_list->HistoryLogs().Item(n);
    lblName[k]->SetCaption(record.Name());
    lblStatus[k]->SetCaption(record.Status());
    // The timestamp is formatted with the current regional settings.
    lblDate[k]->SetCaption(Regional::Current().FormatGeneralDate(record.Timestamp()));
    // A tolerance of 0 to 3 gives colour 1 to 4; any other value leaves the panel's background as
    // it was.
    if (record.Tolerance() >= 0 && record.Tolerance() <= 3)
        picItem[k]->SetBackColor(Color(record.Tolerance() + 1));
}

void FormHistory::KeepResult(int32_t n)
{
    m_result = m_list->HistoryLogs().Item(n);
}

} // namespace zel

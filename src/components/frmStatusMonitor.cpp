/*
 * Builds and runs the status window. The constructor creates the labels, a bottom toolbar with
 * three buttons and a one-second timer, wires their signals and sizes the window to the design.
 * DisplayMonitor then binds the owner, loads the resource texts and the position, and lays
 * everything out from the screen metrics. ProgramStart and ProgramEnd switch the texts between a
 * running and a finished run, and each tick recomputes the elapsed time from the shared clock.
 * Clicks and the close box go to the owner, and Unload reports the outer rectangle to it once.
 */
#include "components/frmStatusMonitor.h"

#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/ResourceText.h"
#include "monitor/ScreenRes.h"
#include "platform/Guards.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace zel {

namespace {


// A fixed dialog frame with the close box only, not in the taskbar.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Resource strings of the window.
constexpr int32_t kCaption = 30091;
constexpr int32_t kPromptCMM = 30138;
constexpr int32_t kPromptName = 30093;
constexpr int32_t kPromptStart = 30092;
constexpr int32_t kPromptElapsed = 30094;
constexpr int32_t kAbort = 30095;
constexpr int32_t kClear = 30096;
constexpr int32_t kHelp = 30008;
constexpr int32_t kIdle = 30097;
constexpr int32_t kRunning = 30038;
constexpr int32_t kFinished = 30113;
constexpr int32_t kPromptLastStart = 30136;
constexpr int32_t kPromptRunTime = 30137;
constexpr int32_t kPromptLastName = 30139;

// Layout in twips.
constexpr double kMargin = 90;       // left edge of every label, space between groups
constexpr double kTopMargin = 180;   // above the first prompt
constexpr double kPromptGap = 30;    // between a prompt and its value
constexpr double kButtonGap = 45;    // between cmdAbort and cmdClear, and right of cmdHelp
constexpr double kHelpGap = 225;     // between cmdClear and cmdHelp
// The design's height counts the classic frame (caption and borders, 450
// twips) besides a 90-twip margin under the labels. Here the window system
// adds its frame around the client area, which keeps only the margin.
constexpr double kFrameAllowance = 540;
constexpr double kClassicFrame = 450;

// The elapsed label shows whole seconds, so a one-second tick keeps it current.
constexpr int kTimerIntervalMs = 1000;
constexpr double kSmallestButtonFont = 8;

// " " and the resource string: the value labels keep a space off their border.
QString Padded(const std::string& text)
{
    return QString::fromStdString(" " + text);
}

// A bordered label that keeps the size the layout gives it.
Control<QLabel>* ValueLabel(QWidget* parent, const char* name, const char* designText)
{
    auto* label = Named(new Control<QLabel>(parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setTextFormat(Qt::PlainText);
    // Plain text keeps a part name containing angle brackets from being parsed as rich text.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(QString::fromLatin1(designText));
    return label;
}

// The start time as the user's regional settings write a time of day.
std::string LocalLongTime(ClockSeconds time)
{
    // Only the time of day is kept and passed as a fraction of a day: 13:30:00 is 48600 seconds,
    // which gives 0.5625.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return Regional::Current().FormatGeneralDate(secondOfDay / 86400.0);
}

std::string TwoDigits(int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

int16_t ToInt16(double twips)
{
    // Rounds, then clamps to the int16_t range instead of wrapping: 40000.4 twips gives 32767, and
    // -40000 gives -32768.
    return static_cast<int16_t>(std::clamp<int32_t>(RoundHalfEven(twips), std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// The caption as the button can show it: the user-interface fonts here are
// wider than those the sizes were chosen for, and a clipped caption reads as
// nothing at all. At the row's font size the caption stays on one line when
// it fits, else it is broken at the blank nearest its middle onto two; only
// when neither fits does the font get smaller, down to 8 points.
struct FittedCaption {
    QString text;
    double points;
};

// The room on each side is half the style's button margin plus its frame width. The blank nearest
// the middle wins, and the first one wins a tie: "Clear All" has 9 characters, so its middle is 4,
// and its single blank at 5 gives "Clear\nAll".
FittedCaption FitCaption(const QPushButton& button, const QString& caption, double points)
{
    const QStyle& style = *button.style();
    const int margin = style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) / 2 +
                       style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const int roomX = button.width() - 2 * margin;
    const int roomY = button.height() - 2 * margin;
    const qsizetype middle = caption.size() / 2;
    qsizetype blank = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char(' ') && (blank < 0 || std::abs(i - middle) < std::abs(blank - middle)))
            blank = i;
    }
    QStringList candidates{caption};
    if (blank >= 0)
        candidates << caption.left(blank) + QLatin1Char('\n') + caption.mid(blank + 1);
    QFont font = button.font();
    // At each size the one-line caption is tried before the two-line one, stepping down by half a
    // point: from 10 the sizes tried are 10, 9.5, 9, 8.5 and 8.
    for (; points >= kSmallestButtonFont; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        for (const QString& text : candidates) {
            const QStringList lines = text.split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (widest <= roomX && static_cast<int>(lines.size()) * metrics.lineSpacing() <= roomY)
                return {text, points};
        }
    }
    // When nothing fits even at 8 points, the last candidate is used at 8 points and may clip;
    // that is the two-line caption if there is a blank, else the single line.
    return {candidates.back(), kSmallestButtonFont};
}

// A small clock face, the window's own icon.
QIcon ClockIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2.5));
    painter.setBrush(QColor(250, 250, 240));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 16), QPointF(16, 7));
    painter.drawLine(QPointF(16, 16), QPointF(23, 19));
    return QIcon(pixmap);
}

} // namespace

frmStatusMonitor::frmStatusMonitor(std::shared_ptr<const StatusMonitorClock> clock)
    : QWidget(nullptr, kWindowFlags), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("frmStatusMonitor"));
    setProperty("HelpContextID", kHelpContextId);
    setWindowIcon(ClockIcon());
    // The controls must exist before WireEvents connects to them.
    BuildControls();
    WireEvents();
    const TwipsPerPixel tpp = TppOf(*this);
    // The client area takes the design size in pixels; at 15 twips per pixel, 6210 by 3000 becomes
    // 414 by 200.
    resize(RoundHalfEven(kDesignWidth / tpp.x), RoundHalfEven(kDesignHeight / tpp.y));
    AlignToolbar();
    // The timer runs for the window's whole life; Timer1Tick ignores ticks while no program runs.
    Timer1->start();
}

frmStatusMonitor::~frmStatusMonitor() = default;

void frmStatusMonitor::BuildControls()
{
    lblPromptCMM = Named(new Label(this), "lblPromptCMM");
    lblPromptCMM->SetCaption("[CMM Status:]");
    lblCMM = ValueLabel(this, "lblCMM", "[Idle]");
    lblPromptName = Named(new Label(this), "lblPromptName");
    lblPromptName->SetCaption("[Part Program:]");
    // The value labels start empty: an idle window shows no placeholder.
    lblName = ValueLabel(this, "lblName", "");
    lblPromptStart = Named(new Label(this), "lblPromptStart");
    lblPromptStart->SetCaption("[Start Time:]");
    lblStart = ValueLabel(this, "lblStart", "");
    lblPromptElapsed = Named(new Label(this), "lblPromptElapsed");
    lblPromptElapsed->SetCaption("[Elapsed Time:]");
    lblElapsed = ValueLabel(this, "lblElapsed", "");

    picToolbar = Named(new PictureBox(this), "picToolbar");
    cmdAbort = Named(new CommandButton(picToolbar), "cmdAbort");
    cmdAbort->setText(QStringLiteral("[Abort]"));
    // Abort and Clear stay disabled until ProgramStart, and ProgramEnd disables them again.
    cmdAbort->setEnabled(false);
    cmdClear = Named(new CommandButton(picToolbar), "cmdClear");
    cmdClear->setText(QStringLiteral("[Clear]"));
    cmdClear->setEnabled(false);
    cmdHelp = Named(new CommandButton(picToolbar), "cmdHelp");
    cmdHelp->setText(QStringLiteral("[Help]"));

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTimerIntervalMs);
}

void frmStatusMonitor::WireEvents()
{
    // Each handler runs inside ShowingFailure, labelled by its source. A toolbar resize re-lays
    // the buttons, which does nothing until DisplayMonitor has made the metrics.
    connect(picToolbar, &PictureBox::Resized, this, [this] { ShowingFailure("ToolbarResize", [this] { ArrangeButtons(); }); });
    connect(cmdAbort, &CommandButton::clicked, this, [this] {
        ShowingFailure("cmdAbort", [this] {
            // Before DisplayMonitor or after Unload there is no owner, and a click does nothing.
            if (m_monitor)
                m_monitor->AbortPart();
        });
    });
    connect(cmdClear, &CommandButton::clicked, this, [this] {
        ShowingFailure("cmdClear", [this] {
            if (m_monitor)
                m_monitor->ClearErrors();
        });
    });
    connect(cmdHelp, &CommandButton::clicked, this, [this] { ShowHelp(); });
    connect(Timer1, &QTimer::timeout, this, [this] { ShowingFailure("Timer1", [this] { Timer1Tick(); }); });
}

void frmStatusMonitor::DisplayMonitor(StatusWindowOwner& monitor, const std::string& key, const std::string& caption,
                                      int16_t left, int16_t top)
{
    // These are stored first because Load moves the window to m_left and m_top, and the caption is
    // applied again after Load.
    m_monitor = &monitor;
    m_key = key;
    m_caption = caption;
    m_left = left;
    m_top = top;
    // Setting the caption loads the window first; the caption then replaces
    // the loaded one.
    Load();
    setWindowTitle(QString::fromStdString(m_caption));

    const TwipsPerPixel tpp = TppOf(*this);
    // The metrics are rebuilt on each call from the screen width and the rounded horizontal twips
    // per pixel.
    m_screenRes = std::make_unique<ScreenRes>();
    m_screenRes->Initialize(ScreenRes::ToScreenTwips(ScreenSizeTwips(*this).width()),
                            static_cast<int16_t>(RoundHalfEven(tpp.x)));
    // Fonts and button sizes must settle before ArrangeLabels, which reads the label heights and
    // the toolbar's size.
    SizeControls();
    ArrangeLabels();
}

void frmStatusMonitor::Load()
{
    ApplySystemFont(*this);
    setWindowTitle(ResText(kCaption));
    lblPromptCMM->SetCaption(GetResString(kPromptCMM));
    lblPromptName->SetCaption(GetResString(kPromptName));
    lblPromptStart->SetCaption(GetResString(kPromptStart));
    lblPromptElapsed->SetCaption(GetResString(kPromptElapsed));
    cmdAbort->setText(ResText(kAbort));
    cmdClear->setText(ResText(kClear));
    cmdHelp->setText(ResText(kHelp));
    lblCMM->setText(ResText(kIdle));
    const TwipsPerPixel tpp = TppOf(*this);
    move(RoundHalfEven(m_left / tpp.x), RoundHalfEven(m_top / tpp.y));
}

void frmStatusMonitor::SizeControls()
{
    const ScreenRes& res = *m_screenRes;
    for (CommandButton* button : {cmdAbort, cmdClear, cmdHelp}) {
        // Each button keeps its position and takes the metric size. Its caption is fitted
        // afterwards because FitCaption measures against the new size.
        button->Move(button->Left(), button->Top(), res.CmdButtonWidth(), res.CmdButtonHeight());
        const FittedCaption fitted = FitCaption(*button, button->text(), res.CmdButtonFontSize());
        // The text may now hold a line break, and the font may be smaller than the row's.
        button->setText(fitted.text);
        button->SetFontSize(fitted.points);
    }
    for (Label* prompt : {lblPromptCMM, lblPromptName, lblPromptStart, lblPromptElapsed})
        prompt->SetFontSize(res.CmdButtonFontSize());
    for (Control<QLabel>* value : {lblCMM, lblName, lblStart, lblElapsed})
        value->SetFontSize(res.CmdButtonFontSize());
    // The toolbar is one button tall plus six pixels, which covers the five-pixel top offset
    // ArrangeButtons gives the buttons.
    picToolbar->Move(picToolbar->Left(), picToolbar->Top(), picToolbar->Width(),
                     res.CmdButtonHeight() + 6 * picToolbar->Tpp().y);
    AlignToolbar();
}

void frmStatusMonitor::ArrangeLabels()
{
    // Each value label is one prompt height plus a margin tall, and each row spans the toolbar's
    // width less a margin on each side. With a 6210-twip toolbar, w is 6030 and half is round(3015
    // - 45) = 2970, so the Elapsed column runs from 3150 to 6120.
    const double h = lblPromptName->Height() + kMargin;
    const double w = picToolbar->Width() - 2 * kMargin;
    const double half = RoundHalfEven(w / 2 - kButtonGap);

    lblPromptCMM->Move(kMargin, kTopMargin, w, lblPromptCMM->Height());
    const double y1 = kTopMargin + lblPromptCMM->Height() + kPromptGap;
    lblCMM->Move(kMargin, y1, w, h);
    const double y2 = y1 + lblCMM->Height() + kMargin;
    lblPromptName->Move(kMargin, y2, w, lblPromptName->Height());
    const double y3 = y2 + lblPromptName->Height() + kPromptGap;
    lblName->Move(kMargin, y3, w, h);
    const double y4 = y3 + lblName->Height() + kMargin;
    lblPromptStart->Move(kMargin, y4, half, lblPromptStart->Height());
    lblPromptElapsed->Move(half + 2 * kMargin, y4, half, lblPromptElapsed->Height());
    const double y5 = y4 + lblPromptStart->Height() + kPromptGap;
    lblStart->Move(kMargin, y5, half, h);
    lblElapsed->Move(lblPromptElapsed->Left(), y5, half, h);

    // The client height keeps only the 90-twip margin under the last value label: toolbar + y5 + h
    // + 540 - 450.
    const double windowHeight = picToolbar->Height() + y5 + h + kFrameAllowance;
    const TwipsPerPixel tpp = TppOf(*this);
    // The width stays as it is and the height follows the labels; both are then fixed against user
    // resizing.
    setFixedSize(width(), RoundHalfEven((windowHeight - kClassicFrame) / tpp.y));
    AlignToolbar();
}

void frmStatusMonitor::ArrangeButtons()
{
    // A toolbar resize that comes before DisplayMonitor has no metrics to lay out with.
    if (!m_screenRes)
        return;
    const double w = m_screenRes->CmdButtonWidth();
    // The buttons are placed right to left from Help. With a 6210-twip toolbar and 1200-twip
    // buttons, Help sits at 4965, Clear at 3540 and Abort at 2295.
    const double x = picToolbar->Width() - w - kButtonGap;
    // This is five pixels down, in twips, which leaves one pixel below within the toolbar's
    // six-pixel allowance.
    const double y = 5 * picToolbar->Tpp().y;
    cmdHelp->Move(x, y);
    cmdClear->Move(x - w - kHelpGap, y);
    cmdAbort->Move(x - 2 * w - kHelpGap - kButtonGap, y);
}

void frmStatusMonitor::AlignToolbar()
{
    // The toolbar spans the full width on the bottom edge with its height unchanged; a window
    // shorter than the toolbar puts it at 0 rather than above the top.
    const int height = picToolbar->height();
    picToolbar->setGeometry(0, std::max(0, this->height() - height), width(), height);
}

void frmStatusMonitor::ProgramStart(const std::string& settingsFile)
{
    m_running = true;
    m_startTime = m_clock->Now();
    const std::string name = ReadIniString(settingsFile, "Part", "Name");
    // ProgramEnd switched these prompts to their last-run wording; a new run restores the running
    // prompts.
    lblPromptName->setText(ResText(kPromptName));
    lblPromptStart->setText(ResText(kPromptStart));
    lblPromptElapsed->setText(ResText(kPromptElapsed));
    lblName->setText(Padded(name));
    lblStart->setText(Padded(LocalLongTime(m_startTime)));
    lblElapsed->setText(QStringLiteral(" 00:00:00"));
    lblCMM->setText(Padded(GetResString(kRunning)));
    cmdAbort->setEnabled(true);
    cmdClear->setEnabled(true);
}

void frmStatusMonitor::ProgramEnd()
{
    // Clearing the flag freezes the elapsed label at its last tick, while the finished run's name
    // and start time stay.
    m_running = false;
    lblPromptName->setText(ResText(kPromptLastName));
    lblPromptStart->setText(ResText(kPromptLastStart));
    lblPromptElapsed->setText(ResText(kPromptRunTime));
    lblCMM->setText(Padded(GetResString(kFinished)));
    cmdAbort->setEnabled(false);
    cmdClear->setEnabled(false);
}

void frmStatusMonitor::Timer1Tick()
{
    if (!m_running)
        return;
    // A clock set back shows no negative time.
    const int64_t seconds = std::max<int64_t>(0, (m_clock->Now() - m_startTime).count());
    lblElapsed->setText(QString::fromStdString(ElapsedText(seconds)));
}

std::string frmStatusMonitor::ElapsedText(int64_t seconds)
{
    // For 90061 seconds this gives 1 day with 3661 left, then 1 hour with 61 left, so the text is
    // " 1 1:01:01"; the hours are not padded.
    const int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    const int64_t hours = rest / 3600;
    rest %= 3600;
    std::string text = " ";
    if (days > 0)
        text += std::to_string(days) + " ";
    return text + std::to_string(hours) + ":" + TwoDigits(rest / 60) + ":" + TwoDigits(rest % 60);
}

void frmStatusMonitor::Unload()
{
    // A second call does nothing, so the owner hears of the closing only once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The timer stops first, so no tick runs during or after the owner's FormClosing.
    Timer1->stop();
    if (StatusWindowOwner* monitor = m_monitor) {
        const TwipsRect rect = WindowRectTwips(*this);
        // A failing FormClosing is ignored, so the window still forgets its owner and hides.
        IgnoringFailure([&] {
            monitor->FormClosing(ToInt16(rect.left), ToInt16(rect.top), ToInt16(rect.width), ToInt16(rect.height));
        });
    }
    // With no owner, closeEvent accepts every close from now on.
    m_monitor = nullptr;
    hide();
}

void frmStatusMonitor::TakeFocus()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    raise();
    activateWindow();
}

void frmStatusMonitor::ShowHelp()
{
    // Both the Help button and F1 use this, and the topic shown is the window's context id.
    ShowingFailure("cmdHelp", [] { ShowHelpContext(kHelpContextId); });
}

void frmStatusMonitor::closeEvent(QCloseEvent* event)
{
    // The operator's close box only hides the window; Visible stays as stored.
    if (m_monitor && !m_unloaded) {
        // While the window is loaded, the close is refused and the owner is asked to
        // HideDisplay(false).
        event->ignore();
        ShowingFailure("QueryUnload", [this] { m_monitor->HideDisplay(false); });
        return;
    }
    event->accept();
}

void frmStatusMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Any size change, including the setFixedSize in ArrangeLabels, keeps the toolbar on the
    // bottom edge.
    AlignToolbar();
}

void frmStatusMonitor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zel

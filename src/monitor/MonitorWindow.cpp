/*
 * Builds the monitor window's controls in design order, wires each control event to the connected
 * MonitorWindowOwner through Guarded, and turns remote-clicker keys into clicks on the matching
 * toolbar buttons. FormLoad is sent only if Connect came before Load. Before Connect, and after
 * Unload drops the controller, Guarded drops every event, so resizes, paints and clicks do
 * nothing. Load and Unload each act at most once, each held back by its own flag. The user's close
 * either becomes a hide, when HideMonitor says so, or unloads the window. The two concrete windows
 * differ only in object name, window flags, FullScreen and design size.
 */
#include "monitor/MonitorWindow.h"

#include "controls/CommandButton.h"
#include "controls/Control.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/LineControl.h"
#include "controls/PictureBox.h"
#include "controls/PictureBoxArray.h"
#include "platform/Error.h"
#include "platform/Guards.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"
#include "view/IconView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

namespace zel {

namespace {

// Neither window shows in the taskbar; the framed one has no minimize button.
constexpr Qt::WindowFlags kFramedFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kFullScreenFlags = Qt::Tool | Qt::FramelessWindowHint;

} // namespace

// BuildControls must run before WireEvents, whose connect calls use the control pointers it fills
// in.
MonitorWindow::MonitorWindow(const QString& name, Qt::WindowFlags flags) : QWidget(nullptr, flags)
{
    setObjectName(name);
    setProperty("HelpContextID", kHelpContextId);
    BuildControls();
    WireEvents();
    setFocusPolicy(Qt::StrongFocus);
}

MonitorWindow::~MonitorWindow() = default;

// Every button is a child of picToolbar, so picToolbar must exist before the first call; the
// design caption is the button's initial text.
CommandButton* MonitorWindow::AddButton(const char* name, const char* designCaption, bool graphical)
{
    auto* button = Named(new CommandButton(picToolbar, graphical), name);
    button->setText(QString::fromLatin1(designCaption));
    return button;
}

// Order matters here: picIconView takes picSlideView by reference, so it must follow it, and
// picToolbar must be created before AddButton parents the buttons to it. Back, Next, Jump and Help
// start disabled, so their keys in keyPressEvent do nothing until something enables them.
void MonitorWindow::BuildControls()
{
    picMain = Named(new PictureBox(this), "picMain");
    picTitle = Named(new PictureBox(picMain), "picTitle");
    lblShowTitle = Named(new Label(picTitle), "lblShowTitle");
    lblTimeStamp = Named(new Label(picTitle), "lblTimeStamp");
    lblStatus = Named(new Label(picTitle, Qt::AlignRight), "lblStatus");
    lblNumber = Named(new Label(picTitle, Qt::AlignRight), "lblNumber");
    picActive = Named(new PictureBox(picMain), "picActive");
    lblActiveTitle = Named(new Label(picActive), "lblActiveTitle");
    lblActiveTitle->SetCaption("[Active Part]");
    lblActiveStatus = Named(new Label(picActive), "lblActiveStatus");
    picSlideView = Named(new PictureBox(picMain), "picSlideView");
    picSlideView->SetFontName(QStringLiteral("Arial"));
    picSlideView->SetFontSize(14.25);
    picSlideView->SetFontBold(true);
    picSlideView->SetFontItalic(true);
    picIconView = new PictureBoxArray(*picSlideView, 1000, QStringLiteral("picIconView"));
    picIconView->setParent(this);
    picPrint = Named(new PictureBox(this), "picPrint");
    picPrint->hide();
    picToolbar = Named(new PictureBox(this), "picToolbar");

    cmdPrevious = AddButton("cmdPrevious", "[Back]");
    cmdNext = AddButton("cmdNext", "[Next]");
    cmdJump = AddButton("cmdJump", "[Jump]");
    cmdHelp = AddButton("cmdHelp", "[Help]");
    for (CommandButton* button : {cmdPrevious, cmdNext, cmdJump, cmdHelp})
        button->setEnabled(false);
    cmdReport = AddButton("cmdReport", "[Report]");
    cmdPrompt = AddButton("cmdPrompt", "[Prompt]");
    cmdMenu = AddButton("cmdMenu", "[Menu]");
    cmdStatus = AddButton("cmdStatus", "[Status]");
    cmdRealTimeStats = AddButton("cmdRealTimeStats", "[RealTime Stats]");
    cmdPrint = AddButton("cmdPrint", "[Print]");
    cmdHistory = AddButton("cmdHistory", "[History]", true);
    cmdAverage = AddButton("cmdAverage", "[Average]", true);
    for (int i = 0; i < 2; ++i)
        Line1[static_cast<size_t>(i)] = Named(new LineControl(picToolbar), "Line1", i);

    ilTypes = ImageList::Types();
    imlSymbols = ImageList::Symbols();
}

std::array<CommandButton*, 12> MonitorWindow::CommandButtons() const
{
    return {cmdNext,   cmdPrevious, cmdJump,   cmdPrint,         cmdHistory, cmdAverage,
            cmdMenu,   cmdPrompt,   cmdReport, cmdRealTimeStats, cmdStatus,  cmdHelp};
}

// Before Connect and after Unload m_controller is null, so the event is dropped instead of sent;
// what names the handler in any failure that is shown.
void MonitorWindow::Guarded(const char* what, const std::function<void()>& action)
{
    // No error leaves an event handler: it is shown, and the window goes on.
    if (m_controller)
        ShowingFailure(what, action);
}

void MonitorWindow::WireEvents()
{
    connect(picMain, &PictureBox::Resized, this, [this] { Guarded("MainResize", [this] { m_controller->MainResize(); }); });
    connect(picTitle, &PictureBox::Resized, this,
            [this] { Guarded("TitleResize", [this] { m_controller->TitleResize(); }); });
    // The painter is captured by reference; it stays valid because Guarded runs the action before
    // the Paint handler returns.
    connect(picTitle, &PictureBox::Paint, this,
            [this](QPainter& painter) { Guarded("TitlePaint", [&] { m_controller->TitlePaint(painter); }); });
    connect(picActive, &PictureBox::Resized, this,
            [this] { Guarded("ActiveResize", [this] { m_controller->ActiveResize(); }); });
    connect(picActive, &PictureBox::Paint, this,
            [this](QPainter& painter) { Guarded("ActivePaint", [&] { m_controller->ActivePaint(painter); }); });
    connect(picToolbar, &PictureBox::Resized, this,
            [this] { Guarded("ToolbarResize", [this] { m_controller->ToolbarResize(); }); });

    // A click anywhere on the title panel, or on any of its four labels, reaches the controller as
    // TitleClick; the active panel and its two labels likewise all give ViewActive.
    const auto sendToBottom = [this] { Guarded("SendToBottom", [this] { m_controller->TitleClick(); }); };
    connect(picTitle, &PictureBox::Click, this, sendToBottom);
    for (Label* label : {lblShowTitle, lblTimeStamp, lblStatus, lblNumber})
        connect(label, &Label::Click, this, sendToBottom);
    const auto viewActive = [this] { Guarded("ViewActive", [this] { m_controller->ViewActive(); }); };
    connect(picActive, &PictureBox::Click, this, viewActive);
    for (Label* label : {lblActiveTitle, lblActiveStatus})
        connect(label, &Label::Click, this, viewActive);

    const std::pair<CommandButton*, const char*> commands[] = {
        {cmdPrevious, "Previous"}, {cmdNext, "Next"},     {cmdJump, "Jump"},
        {cmdHistory, "History"},   {cmdMenu, "Menu"},     {cmdPrompt, "Prompt"},
        {cmdReport, "Report"},     {cmdStatus, "Status"}, {cmdRealTimeStats, "RealTimeStats"},
        {cmdAverage, "Average"},   {cmdPrint, "Print"},   {cmdHelp, "Help"},
    };
    // Each lambda owns a std::string copy of its command name, so the key it passes does not
    // depend on the local array; a click on cmdRealTimeStats arrives as "RealTimeStats".
    for (const auto& [button, command] : commands)
        connect(button, &CommandButton::clicked, this,
                [this, key = std::string(command)] { Guarded("ButtonClick", [&] { m_controller->ButtonClick(key); }); });
}

void MonitorWindow::keyPressEvent(QKeyEvent* event)
{
    // A shop-floor remote clicker steps through the slides; each key works
    // only while its button does. Keys a focused control takes never get here.
    CommandButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Space: button = cmdNext; break;
    case Qt::Key_PageUp:
    case Qt::Key_Left: button = cmdPrevious; break;
    case Qt::Key_J: button = cmdJump; break;
    // F1 opens the window's help context directly, whether or not cmdHelp is enabled.
    case Qt::Key_F1: ShowHelpContext(kHelpContextId); return;
    // Any other key goes to QWidget, which marks it ignored so it propagates to the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    // click() runs the same clicked handler a mouse press does, so the key ends in ButtonClick
    // with the button's command name.
    if (button->isEnabled() && !button->isHidden())
        button->click();
}

// Only stores the pointer; nothing is sent until Load calls FormLoad.
void MonitorWindow::Connect(MonitorWindowOwner& controller)
{
    m_controller = &controller;
}

// m_loaded is set before FormLoad, so a Load reached again from inside FormLoad returns at once;
// without a controller the window still counts as loaded and never sends FormLoad.
void MonitorWindow::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ApplySystemFont(*this);
    // The slide area keeps its design font apart from the face.
    picSlideView->SetFontName(QStringLiteral("Arial"));
    // The toolbar is put on the bottom edge before FormLoad lays out the other panels.
    AlignToolbar();
    if (m_controller)
        m_controller->FormLoad();
}

// m_unloaded is set first, so a close arriving during FormUnload does not unload twice; clearing
// m_controller afterwards makes Guarded drop every later control event.
void MonitorWindow::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Unloading goes on whatever a step says.
    if (m_controller)
        IgnoringFailure([this] { m_controller->FormUnload(); });
    m_controller = nullptr;
    hide();
}

void MonitorWindow::SignalIcon(IconView& view)
{
    if (m_controller)
        m_controller->IconPressed(view.Icon());
}

// Without a controller the icon window comes straight from picIconView, the array built on
// picSlideView.
PictureBox* MonitorWindow::CreateIcon()
{
    return m_controller ? m_controller->CreateIcon() : picIconView->Load();
}

void MonitorWindow::ShowWindow()
{
    // A framed window is shown at whatever geometry it already has.
    if (!FullScreen()) {
        show();
        return;
    }
    // Over the whole screen, panels included: a window manager is asked for
    // the full-screen state, and without one the geometry alone does it.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->geometry());
    showFullScreen();
}

// Stored as dynamic Qt properties, readable by name through property(); the window's behavior does
// not depend on them.
void MonitorWindow::SetShownSlide(const std::string& name, int32_t position, int32_t count)
{
    setProperty("slideName", QString::fromStdString(name));
    setProperty("slidePosition", position);
    setProperty("slideCount", count);
}

void MonitorWindow::ClearShownSlide()
{
    // Setting an invalid QVariant removes a dynamic property, so afterwards property() returns an
    // invalid value for all three names.
    setProperty("slideName", QVariant());
    setProperty("slidePosition", QVariant());
    setProperty("slideCount", QVariant());
}

// Keeps the toolbar's own height and stretches it to the window's width. On a window 300 high with
// a 40-high toolbar the top is 260; on a window shorter than the toolbar the top is clamped to 0.
void MonitorWindow::AlignToolbar()
{
    const int height = picToolbar->height();
    picToolbar->setGeometry(0, std::max(0, this->height() - height), width(), height);
}

void MonitorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The toolbar is aligned before FormResize, so the controller already sees it at its new
    // place.
    AlignToolbar();
    Guarded("FormResize", [this] { m_controller->FormResize(); });
}

void MonitorWindow::closeEvent(QCloseEvent* event)
{
    // The user's close becomes a hide while a monitor owns the window.
    bool hidden = false;
    // A missing or failing controller leaves hidden false, so the close goes on and unloads the
    // window.
    Guarded("QueryUnload", [&] { hidden = m_controller->HideMonitor(); });
    if (hidden) {
        event->ignore();
        return;
    }
    // Returns at once if the window was already unloaded.
    Unload();
    event->accept();
}

frmMonitor::frmMonitor() : MonitorWindow(QStringLiteral("frmMonitor"), kFramedFlags) {}

// Frameless only; the full-screen state itself comes from ShowWindow, not from these flags.
frmZELMonitor::frmZELMonitor() : MonitorWindow(QStringLiteral("frmZELMonitor"), kFullScreenFlags) {}

} // namespace zel

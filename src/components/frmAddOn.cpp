/*
 * Implements the modal slide-show setup dialog. The constructor builds the controls at their
 * design twip positions, connects each button through ShowingFailure, then swaps in resource
 * captions and widens the check box and Browse for longer texts. Display records the settings file
 * and the file dialog's start folder, loads the [SlideShow] File entry and runs exec() until Close
 * hides the window, then returns m_result. The check box enables Browse and shows or blanks the
 * path, and Browse replaces the chosen path. OK writes the path, or an empty value when the box is
 * off, and closes only if the write succeeded, while Cancel, Escape and window close all end in
 * Close(false).
 */
#include "components/frmAddOn.h"


#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/ResourceText.h"
#include "platform/Guards.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"

#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace zel {

namespace {


// A fixed dialog frame without a control box, not in the taskbar.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The settings-file entry that LoadSetting reads and Save writes.
constexpr const char* kSection = "SlideShow";
constexpr const char* kKey = "File";

// Resource strings of the window.
constexpr int32_t kActive = 30058;
constexpr int32_t kCaption = 30059;
constexpr int32_t kJobFile = 30060;
constexpr int32_t kBrowse = 30061;
constexpr int32_t kBrowseTitle = 30062;
constexpr int32_t kBrowseFilter = 30063;
constexpr int32_t kOK = 30004;
constexpr int32_t kCancel = 30005;
constexpr int32_t kHelp = 30008;
constexpr int32_t kNotWritten = 30176;

// Design layout in twips; kBrowseRight is the right edge Browse keeps however wide its caption
// makes it.
constexpr double kCheckLeft = 240;
constexpr double kCheckTop = 120;
constexpr double kCheckWidth = 2895;
constexpr double kCheckHeight = 375;
constexpr double kRightMargin = 75;
constexpr double kButtonWidth = 1095;
constexpr double kButtonHeight = 375;
constexpr double kBrowseRight = 7095;
constexpr double kBrowseTop = 1320;

// The bracketed design caption is only a placeholder until Prepare sets the resource text; every
// button gets the same design size.
CommandButton* Button(QWidget* parent, const char* name, const char* designCaption, double left, double top)
{
    auto* button = Named(new CommandButton(parent), name);
    button->setText(QString::fromLatin1(designCaption));
    button->Move(left, top, kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

// The order matters: WireEvents connects the pointers BuildControls creates, and Prepare measures
// the captions it sets on those same controls.
frmAddOn::frmAddOn(std::shared_ptr<StandardDialogs> dialogs) : QDialog(nullptr, kWindowFlags), m_dialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("frmAddOn"));
    setProperty("HelpContextID", kHelpContextId);
    setModal(true);
    BuildControls();
    WireEvents();
    Prepare();
}

frmAddOn::~frmAddOn() = default;

void frmAddOn::BuildControls()
{
    chkRtsmRun = Named(new Control<QCheckBox>(this), "chkRtsmRun");
    chkRtsmRun->setText(QStringLiteral("[Run Slide Show]"));
    chkRtsmRun->Move(kCheckLeft, kCheckTop, kCheckWidth, kCheckHeight);
    lblJobFile = Named(new Control<QLabel>(this), "lblJobFile");
    lblJobFile->setText(QStringLiteral("[Slide Show File:]"));
    lblJobFile->Move(240, 600, 2535, 255);
    lblFile = Named(new Control<QLabel>(this), "lblFile");
    lblFile->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFile->setLineWidth(1);
    lblFile->setTextFormat(Qt::PlainText);
    lblFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblFile->Move(240, 900, 6855, 330);
    // Left edge 7095 - 1095 = 6000, the same column as Help below it.
    cmdBrowse = Button(this, "cmdBrowse", "[Browse]", kBrowseRight - kButtonWidth, kBrowseTop);
    cmdOK = Button(this, "cmdOK", "[OK]", 3600, 2055);
    cmdCancel = Button(this, "cmdCancel", "[Cancel]", 4800, 2055);
    // Cancel rather than OK is the default button, so Enter does not write the settings.
    cmdCancel->setDefault(true);
    cmdHelp = Button(this, "cmdHelp", "[Help]", 6000, 2055);

    // Design twips become fixed pixels, e.g. 7170 twips at 15 twips per pixel gives 478 px.
    const TwipsPerPixel tpp = TppOf(*this);
    setFixedSize(RoundHalfEven(kDesignWidth / tpp.x), RoundHalfEven(kDesignHeight / tpp.y));
}

void frmAddOn::WireEvents()
{
    connect(chkRtsmRun, &QCheckBox::clicked, this, [this] { ShowingFailure("chkRtsmRun", [this] { ActiveClick(); }); });
    connect(cmdBrowse, &CommandButton::clicked, this, [this] { ShowingFailure("cmdBrowse", [this] { Browse(); }); });
    connect(cmdOK, &CommandButton::clicked, this, [this] { ShowingFailure("cmdOK", [this] { Save(); }); });
    // Not guarded, since Close only records the result and hides.
    connect(cmdCancel, &CommandButton::clicked, this, [this] { Close(false); });
    connect(cmdHelp, &CommandButton::clicked, this,
            [] { ShowingFailure("cmdHelp", [] { ShowHelpContext(kHelpContextId); }); });
}

void frmAddOn::Prepare()
{
    IgnoringFailure([this] { ApplySystemFont(*this); });
    IgnoringFailure([this] { CenterForm(*this); });
    setWindowTitle(ResText(kCaption));
    chkRtsmRun->setText(ResText(kActive));
    lblJobFile->setText(ResText(kJobFile));
    cmdBrowse->setText(ResText(kBrowse));
    cmdOK->setText(ResText(kOK));
    cmdCancel->setText(ResText(kCancel));
    cmdHelp->setText(ResText(kHelp));
    // A caption longer than the design's check box widens it, up to the window's edge.
    const double room = kDesignWidth - kCheckLeft - kRightMargin;
    const double wanted = chkRtsmRun->sizeHint().width() * chkRtsmRun->Tpp().x;
    chkRtsmRun->Move(kCheckLeft, kCheckTop, std::clamp(wanted, kCheckWidth, room), kCheckHeight);
    // Browse sits alone on its row: a longer caption widens it to the left.
    const double browseWidth = std::clamp(cmdBrowse->sizeHint().width() * cmdBrowse->Tpp().x, kButtonWidth, room);
    cmdBrowse->Move(kBrowseRight - browseWidth, kBrowseTop, browseWidth, kButtonHeight);
}

bool frmAddOn::Display(const std::string& sDir, const std::string& sPIF)
{
    m_dir = sDir;
    m_pif = sPIF;
    // Cleared here because LoadSetting sets it again from the file.
    m_active = false;
    IgnoringFailure([this] {
        RegEntry registry;
        registry.OpenKey(kStationKey);
        m_startFolder = registry.GetString("DefaultSlideDirectory");
    });
    if (m_startFolder.empty())
        m_startFolder = ComponentDirectory().string();

    // Starts as true so that a window hidden other than by Close still reports true; Cancel and OK
    // overwrite it.
    m_result = true;
    LoadSetting();
    // exec() returns once Close hides the dialog.
    exec();
    return m_result;
}

void frmAddOn::LoadSetting()
{
    // An unreadable settings file reads as empty: the slide show is off.
    m_chosenPath = ReadIniString(m_pif, kSection, kKey);
    ShowFile(m_chosenPath);
    // The slide show counts as on exactly when the file names a path.
    m_active = !m_chosenPath.empty();
    chkRtsmRun->setChecked(m_active);
    cmdBrowse->setEnabled(m_active);
}

void frmAddOn::ActiveClick()
{
    m_active = chkRtsmRun->isChecked();
    cmdBrowse->setEnabled(m_active);
    // The path stays chosen while the box is off; shown again when it is
    // back on, so the label always shows what OK will write.
    ShowFile(m_active ? m_chosenPath : std::string());
}

void frmAddOn::Browse()
{
    // Without a dialogs service Browse leaves the path unchanged.
    if (!m_dialogs)
        return;
    OpenFileRequest request;
    request.title = GetResString(kBrowseTitle);
    request.filter = GetResString(kBrowseFilter);
    request.filterIndex = 1;
    request.initialDirectory = m_startFolder;
    request.fileName = m_dialogFileName;
    request.mustExist = true;
    // A cancelled dialog keeps its last file name, which is empty before the
    // first choice: the chosen path then becomes empty, as it always has.
    if (const std::optional<std::string> file = m_dialogs->OpenFile(request))
        m_dialogFileName = *file;
    // Taken even after a cancelled dialog, so the path is replaced by the last file name chosen.
    m_chosenPath = m_dialogFileName;
    ShowFile(m_chosenPath);
}

void frmAddOn::Save()
{
    const std::string value = m_active ? m_chosenPath : std::string();
    if (WriteIniString(m_pif, kSection, kKey, value) == 0) {
        // The window stays open rather than closing as if the choice were
        // stored: the operator can try again or cancel.
        ShowErrorMessage(Error(err::kPermissionDenied, "frmAddOn.cmdOK", FormatResString(kNotWritten, {m_pif})));
        return;
    }
    Close(true);
}

void frmAddOn::Close(bool result)
{
    // Display returns this after exec() comes back.
    m_result = result;
    hide();
}

void frmAddOn::ShowFile(const std::string& path)
{
    lblFile->setText(QString::fromStdString(path));
    // The tooltip repeats the path, which the label may cut short.
    lblFile->setToolTip(lblFile->text());
}

void frmAddOn::reject()
{
    // Escape and close go through the Cancel button, so Cancel's handler is their only path.
    cmdCancel->click();
}

void frmAddOn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowingFailure("frmAddOn", [] { ShowHelpContext(kHelpContextId); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zel

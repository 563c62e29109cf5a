#include "components/frmProperties.h"


#include "controls/CommandButton.h"
#include "controls/FormUtilities.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/ResourceText.h"
#include "hostapi/HostApplication.h"
#include "platform/ComponentRegistry.h"
#include "platform/Guards.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"
#include "view/StatusColors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>

#include <algorithm>
#include <optional>

namespace zel {

namespace {


// A fixed dialog frame without a control box, not in the taskbar.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The swatches follow the rows of the colour settings.
constexpr const std::array<StatusColorSetting, 4>& kColors = kStatusColorSettings;
constexpr const char* kFullScreen = "FullScreen";

// Resource strings of the window.
constexpr int32_t kCaption = 30072;
constexpr int32_t kChange = 30073;
constexpr int32_t kGeneralTab = 30074;
constexpr std::array<int32_t, 4> kColorLabels{30075, 30076, 30077, 30078};
constexpr int32_t kFullScreenMode = 30079;
constexpr int32_t kOK = 30004;
constexpr int32_t kCancel = 30005;
constexpr int32_t kHelp = 30008;

// Layout in twips, as the design places the controls.
constexpr std::array<double, 4> kLabelTops{285, 705, 1125, 1530};
constexpr std::array<double, 4> kRowTops{225, 645, 1065, 1470};
constexpr double kLabelLeft = 120;
constexpr double kSwatchLeft = 1455;
constexpr double kChangeLeft = 1980;
// Least room between a colour's label and its swatch.
constexpr double kLabelGap = 60;
constexpr double kButtonWidth = 1125;
constexpr double kButtonHeight = 345;

// A swatch shows its colour inside a thin frame, as a bordered picture box does.
void PaintSwatchFrame(const QWidget& swatch, QPainter& painter)
{
    painter.setPen(swatch.palette().color(QPalette::Dark));
    painter.drawRect(QRect(swatch.rect()).adjusted(0, 0, -1, -1));
}

} // namespace

frmProperties::frmProperties(std::shared_ptr<StandardDialogs> dialogs)
    : QDialog(nullptr, kWindowFlags), m_dialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("frmProperties"));
    setProperty("HelpContextID", kHelpContextId);
    setModal(false);
    BuildControls();
    WireEvents();
    Prepare();
}

frmProperties::~frmProperties() = default;

void frmProperties::BuildControls()
{
    tabProperties = Named(new Control<QTabWidget>(this), QStringLiteral("tabProperties"));
    tabProperties->addTab(new QWidget(tabProperties), QStringLiteral("[General]"));
    tabProperties->tabBar()->setTabData(0, QStringLiteral("General"));
    tabProperties->Move(60, 60, 5355, 2985);

    // Over the tab's page, in the window rather than in the tab.
    picGeneral = Named(new PictureBox(this), QStringLiteral("picGeneral"));
    picGeneral->Move(210, 450, 4995, 2475);
    picGeneral->raise();
    for (size_t i = 0; i < kColors.size(); ++i) {
        const auto index = static_cast<int16_t>(i);
        Label1[i] = Named(new Label(picGeneral), "Label1", static_cast<int>(i));
        Label1[i]->SetCaption("[Color]");
        Label1[i]->Move(kLabelLeft, kLabelTops[i]);
        picColor[i] = Named(new PictureBox(picGeneral, index), "picColor", static_cast<int>(i));
        picColor[i]->Move(kSwatchLeft, kRowTops[i], 375, 345);
        cmdChange[i] = Named(new CommandButton(picGeneral), "cmdChange", static_cast<int>(i));
        cmdChange[i]->setText(QStringLiteral("[Change]"));
        cmdChange[i]->Move(kChangeLeft, kRowTops[i], kButtonWidth, kButtonHeight);
    }
    chkMode = Named(new Control<QCheckBox>(picGeneral), QStringLiteral("chkMode"));
    chkMode->setText(QStringLiteral("[Full Screen]"));
    chkMode->Move(3210, 1965, 1785, 495);

    cmdOK = Named(new CommandButton(this), QStringLiteral("cmdOK"));
    cmdOK->setText(QStringLiteral("[OK]"));
    cmdOK->Move(1830, 3150, kButtonWidth, kButtonHeight);
    cmdOK->setDefault(true);
    cmdCancel = Named(new CommandButton(this), QStringLiteral("cmdCancel"));
    cmdCancel->setText(QStringLiteral("[Cancel]"));
    cmdCancel->Move(3030, 3150, kButtonWidth, kButtonHeight);
    cmdHelp = Named(new CommandButton(this), QStringLiteral("cmdHelp"));
    cmdHelp->setText(QStringLiteral("[Help]"));
    cmdHelp->Move(4260, 3150, kButtonWidth, kButtonHeight);

    const TwipsPerPixel tpp = TppOf(*this);
    setFixedSize(RoundHalfEven(kDesignWidth / tpp.x), RoundHalfEven(kDesignHeight / tpp.y));
}

void frmProperties::WireEvents()
{
    for (size_t i = 0; i < picColor.size(); ++i) {
        PictureBox* swatch = picColor[i];
        connect(swatch, &PictureBox::Paint, this, [swatch](QPainter& painter) { PaintSwatchFrame(*swatch, painter); });
        connect(cmdChange[i], &CommandButton::clicked, this,
                [this, i] { ShowingFailure("cmdChange", [this, i] { ChangeColor(i); }); });
    }
    connect(cmdOK, &CommandButton::clicked, this, [this] { ShowingFailure("cmdOK", [this] { Save(); }); });
    connect(cmdCancel, &CommandButton::clicked, this, [this] { Unload(); });
    connect(cmdHelp, &CommandButton::clicked, this,
            [] { ShowingFailure("cmdHelp", [] { ShowHelpContext(kHelpContextId); }); });
}

void frmProperties::Prepare()
{
    IgnoringFailure([this] { ApplySystemFont(*this); });
    IgnoringFailure([this] { CenterForm(*this); });
    setWindowTitle(ResText(kCaption));
    tabProperties->setTabText(0, ResText(kGeneralTab));
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i]->SetCaption(GetResString(kColorLabels[i]));
        cmdChange[i]->setText(ResText(kChange));
    }
    chkMode->setText(ResText(kFullScreenMode));
    cmdOK->setText(ResText(kOK));
    cmdCancel->setText(ResText(kCancel));
    cmdHelp->setText(ResText(kHelp));
    MakeRoomForLabels();
}

void frmProperties::MakeRoomForLabels()
{
    // The labels size themselves to their texts; where a language or the
    // user-interface font makes one wider than the design left room for,
    // the swatches and their buttons move right instead of covering it.
    double labelsRight = 0;
    for (const Label* label : Label1)
        labelsRight = std::max(labelsRight, label->Left() + label->Width());
    const double shift = std::max(0.0, labelsRight + kLabelGap - kSwatchLeft);
    for (size_t i = 0; i < picColor.size(); ++i) {
        picColor[i]->Move(kSwatchLeft + shift, kRowTops[i]);
        cmdChange[i]->Move(kChangeLeft + shift, kRowTops[i]);
    }
}

void frmProperties::SetMonitor(const std::string& key)
{
    m_monitorKey = key;
    // Reads of a key that cannot be opened are empty, which gives the defaults.
    RegEntry registry;
    IgnoringFailure([&] { registry.OpenKey(key); });
    chkMode->setChecked(registry.GetBoolean(kFullScreen));
    const StatusColors colors = ReadStatusColors(registry);
    for (size_t i = 0; i < kColors.size(); ++i)
        picColor[i]->SetBackColor(colors.*kColors[i].color);
}

void frmProperties::ChangeColor(size_t index)
{
    if (!m_dialogs)
        return;
    // A cancelled dialog leaves the swatch as it was.
    if (const std::optional<int32_t> color = m_dialogs->ChooseColor(picColor[index]->BackColor()))
        picColor[index]->SetBackColor(*color);
}

void frmProperties::Save()
{
    // Every value is tried; the first failure is kept to be shown.
    std::optional<Error> failure;
    const auto attempt = [&failure](const auto& write) {
        try {
            write();
        } catch (const Error& error) {
            if (!failure)
                failure = error;
        }
    };
    RegEntry registry;
    attempt([&] { registry.OpenKey(m_monitorKey); });
    if (!failure) {
        attempt([&] { registry.SetBoolean(kFullScreen, chkMode->isChecked()); });
        StatusColors colors;
        for (size_t i = 0; i < kColors.size(); ++i)
            colors.*kColors[i].color = picColor[i]->BackColor();
        for (const StatusColorSetting& setting : kColors)
            attempt([&] { setting.Write(registry, colors); });
    }

    // The host hears of every OK: whatever was stored is what it should read.
    ShowingFailure("frmProperties.cmdOK", [this] {
        const auto application = ComponentRegistry::Instance().CreateAs<HostApplication>(kHostApplicationProgId);
        application->MonitorPropertiesUpdated(m_monitorKey);
    });

    // Settings that were not stored are not dropped silently: the operator
    // sees why, and the window stays open to try again or cancel.
    if (failure) {
        ShowErrorMessage(*failure);
        return;
    }
    Unload();
}

void frmProperties::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    hide();
    emit windowUnloaded();
}

void frmProperties::reject()
{
    cmdCancel->click();
}

void frmProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowingFailure("frmProperties", [] { ShowHelpContext(kHelpContextId); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zel

// The monitor properties window: the four status colours (not measured, in
// tolerance, warning, out of tolerance) as swatches with a button each that
// opens the colour dialog, and the full-screen mode. OK stores them under the
// monitor's key and tells the host application; Cancel stores nothing.
// Modeless: the host goes on while it is open.
#pragma once

#include "components/StandardDialogs.h"

#include "controls/Control.h"

#include <QCheckBox>
#include <QDialog>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class CommandButton;
class Label;
class PictureBox;

class frmProperties : public QDialog {
    Q_OBJECT

public:
    static constexpr int32_t kHelpContextId = 31014;
    // The client area of the design, in twips.
    static constexpr double kDesignWidth = 5475;
    static constexpr double kDesignHeight = 3600;

    // Prepares the window (font, texts, centred), hidden.
    explicit frmProperties(std::shared_ptr<StandardDialogs> dialogs);
    ~frmProperties() override;

    void SetDialogs(std::shared_ptr<StandardDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    // Keeps the key and loads its settings: a missing key or a value that is
    // not a number shows the defaults.
    void SetMonitor(const std::string& key);
    const std::string& MonitorKey() const { return m_monitorKey; }
    // Hidden by OK or Cancel; its owner then lets it go.
    bool Unloaded() const { return m_unloaded; }

    // The controls, named as the window design names them.
    Control<QTabWidget>* tabProperties = nullptr;
    PictureBox* picGeneral = nullptr;
    std::array<Label*, 4> Label1{};
    std::array<PictureBox*, 4> picColor{};
    std::array<CommandButton*, 4> cmdChange{};
    Control<QCheckBox>* chkMode = nullptr;
    CommandButton* cmdOK = nullptr;
    CommandButton* cmdCancel = nullptr;
    CommandButton* cmdHelp = nullptr;

public slots:
    // Escape and the window system's close: Cancel.
    void reject() override;

signals:
    // OK or Cancel has unloaded the window.
    void windowUnloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void WireEvents();
    void Prepare();
    void MakeRoomForLabels();
    void ChangeColor(size_t index);
    void Save();
    void Unload();

    std::shared_ptr<StandardDialogs> m_dialogs;
    std::string m_monitorKey;
    bool m_unloaded = false;
};

} // namespace zel

// The slide-show setup window of one part program: whether the monitor shows
// a slide show for it, and which file. OK writes [SlideShow] File into the
// part program's settings file (empty when the slide show is off); Cancel
// writes nothing. Modal.
#pragma once

#include "components/StandardDialogs.h"

#include "controls/Control.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class CommandButton;

class frmAddOn : public QDialog {
    Q_OBJECT

public:
    static constexpr int32_t kHelpContextId = 31013;
    // The client area of the design, in twips.
    static constexpr double kDesignWidth = 7170;
    static constexpr double kDesignHeight = 2460;

    explicit frmAddOn(std::shared_ptr<StandardDialogs> dialogs);
    ~frmAddOn() override;

    // Shows the window modally for the settings file sPIF and returns once OK
    // (true) or Cancel (false) has hidden it. The file dialog starts in the
    // station's DefaultSlideDirectory, else in the component's own folder.
    bool Display(const std::string& sDir, const std::string& sPIF);

    const std::string& Directory() const { return m_dir; }
    const std::string& StartFolder() const { return m_startFolder; }
    const std::string& ChosenPath() const { return m_chosenPath; }
    bool Active() const { return m_active; }

    // The controls, named as the window design names them.
    Control<QCheckBox>* chkRtsmRun = nullptr;
    Control<QLabel>* lblJobFile = nullptr;
    Control<QLabel>* lblFile = nullptr;
    CommandButton* cmdBrowse = nullptr;
    CommandButton* cmdOK = nullptr;
    CommandButton* cmdCancel = nullptr;
    CommandButton* cmdHelp = nullptr;

public slots:
    // Escape and the window system's close: Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void WireEvents();
    void Prepare();
    void LoadSetting();
    void ActiveClick();
    void Browse();
    void Save();
    void Close(bool result);
    void ShowFile(const std::string& path);

    std::shared_ptr<StandardDialogs> m_dialogs;
    std::string m_dir;
    std::string m_pif;
    std::string m_startFolder;
    std::string m_chosenPath;
    // The file dialog remembers its file name between uses, empty at first.
    std::string m_dialogFileName;
    bool m_active = false;
    bool m_result = true;
};

} // namespace zel

// The monitor window's controls and event wiring, shared by the framed
// frmMonitor and the full-screen frmZELMonitor. Every control is a widget
// named as the window design names it; every event goes to the connected
// owner (MonitorWindowOwner), which lays the controls out and acts; the
// slide area's go to the slide view on it. The window itself decides nothing.
#pragma once

#include "monitor/MonitorWindowOwner.h"

#include "view/ImageList.h"
#include "view/SlideViewOwner.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zel {

class CommandButton;
class Label;
class LineControl;
class PictureBox;
class PictureBoxArray;

class MonitorWindow : public QWidget, public SlideViewOwner {
    Q_OBJECT

public:
    // The help context of both windows.
    static constexpr int32_t kHelpContextId = 31010;

    ~MonitorWindow() override;

    // Stores the controller; called once, before the window loads.
    void Connect(MonitorWindowOwner& controller);
    // Loads the window on its first use: the font adjustment, then FormLoad.
    void Load();
    bool Loaded() const { return m_loaded; }
    // Unloads: FormUnload, then the window drops its controller. The widget
    // itself is deleted by its owner.
    void Unload();

    // The controller's CreateIcon: a new icon window, or nullptr when all are in use.
    PictureBox* CreateIcon() override;
    // A pressed icon goes to the controller, which tells its observers.
    void SignalIcon(IconView& view) override;

    // Maximized full-screen window (frmZELMonitor) or framed window (frmMonitor).
    virtual bool FullScreen() const = 0;
    // Shows the window as its frame properties ask (maximized or normal).
    void ShowWindow();

    // The shown slide, for whoever describes the window (trace, tests):
    // kept as the properties "slideName", "slidePosition", "slideCount".
    void SetShownSlide(const std::string& name, int32_t position, int32_t count);
    void ClearShownSlide();

    // Design size in twips.
    virtual double DesignWidth() const = 0;
    virtual double DesignHeight() const = 0;

    // The controls, named as the window design names them.
    PictureBox* picMain = nullptr;
    PictureBox* picTitle = nullptr;
    Label* lblShowTitle = nullptr;
    Label* lblTimeStamp = nullptr;
    Label* lblStatus = nullptr;
    Label* lblNumber = nullptr;
    PictureBox* picActive = nullptr;
    Label* lblActiveTitle = nullptr;
    Label* lblActiveStatus = nullptr;
    PictureBox* picSlideView = nullptr;
    PictureBoxArray* picIconView = nullptr;
    PictureBox* picPrint = nullptr;
    PictureBox* picToolbar = nullptr;
    CommandButton* cmdPrevious = nullptr;
    CommandButton* cmdNext = nullptr;
    CommandButton* cmdJump = nullptr;
    CommandButton* cmdHelp = nullptr;
    CommandButton* cmdReport = nullptr;
    CommandButton* cmdPrompt = nullptr;
    CommandButton* cmdMenu = nullptr;
    CommandButton* cmdStatus = nullptr;
    CommandButton* cmdRealTimeStats = nullptr;
    CommandButton* cmdPrint = nullptr;
    CommandButton* cmdHistory = nullptr;
    CommandButton* cmdAverage = nullptr;
    std::array<LineControl*, 2> Line1{};
    ImageList ilTypes;
    ImageList imlSymbols;

    // Every command button, in the order the toolbar places them from the right.
    std::array<CommandButton*, 12> CommandButtons() const;

protected:
    // Builds every control as the design has it; `name` is the window's name.
    MonitorWindow(const QString& name, Qt::WindowFlags flags);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void WireEvents();
    CommandButton* AddButton(const char* name, const char* designCaption, bool graphical = false);
    // Aligns picToolbar to the bottom edge, as an aligned control follows its window.
    void AlignToolbar();
    void Guarded(const char* what, const std::function<void()>& action);

    MonitorWindowOwner* m_controller = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
};

// The ordinary framed monitor window: sizable, close box, no minimize button,
// not in the taskbar, placed at the stored rectangle.
class frmMonitor final : public MonitorWindow {
    Q_OBJECT

public:
    frmMonitor();
    bool FullScreen() const override { return false; }
    double DesignWidth() const override { return 13485; }
    double DesignHeight() const override { return 3540; }
};

// The full-screen monitor window: no border or caption, maximized, not in the taskbar.
class frmZELMonitor final : public MonitorWindow {
    Q_OBJECT

public:
    frmZELMonitor();
    bool FullScreen() const override { return true; }
    double DesignWidth() const override { return 13650; }
    double DesignHeight() const override { return 3555; }
};

} // namespace zel

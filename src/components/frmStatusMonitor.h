// The status window: the machine status, the part program's name, its start
// time and the time elapsed since, with buttons to abort the part, clear the
// machine's errors and open the help. Sized by the screen metrics; the close
// box only hides it. Every event goes to the owner that loaded it
// (StatusWindowOwner).
#pragma once

#include "components/StatusMonitorClock.h"
#include "components/StatusWindowOwner.h"

#include "controls/Control.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class CommandButton;
class Label;
class PictureBox;
class ScreenRes;

class frmStatusMonitor : public QWidget {
    Q_OBJECT

public:
    static constexpr int32_t kHelpContextId = 31015;
    // The client area of the design, in twips.
    static constexpr double kDesignWidth = 6210;
    static constexpr double kDesignHeight = 3000;

    explicit frmStatusMonitor(std::shared_ptr<const StatusMonitorClock> clock);
    ~frmStatusMonitor() override;

    // Loads the window for the monitor, hidden: texts, caption, position
    // (left, top in twips), control sizes by the screen and the label layout.
    void DisplayMonitor(StatusWindowOwner& monitor, const std::string& key, const std::string& caption, int16_t left,
                        int16_t top);
    // A part program started: its name from [Part] Name of the settings
    // file (empty when missing), the start time, the running texts.
    void ProgramStart(const std::string& settingsFile);
    // The part program ended or was aborted: the finished texts; the name,
    // start and elapsed time of the last run stay.
    void ProgramEnd();
    // One tick of Timer1: the elapsed time while a program runs.
    void Timer1Tick();
    // Unloads for good: the monitor's FormClosing gets the window's rectangle,
    // then the window forgets its monitor and hides.
    void Unload();
    // In front with the focus; nothing offscreen, where there is no stacking.
    void TakeFocus();

    bool Running() const { return m_running; }
    const ScreenRes* Metrics() const { return m_screenRes.get(); }

    // The elapsed-time text of the timer for s seconds: " H:MM:SS", with the
    // days in front past 24 hours (" 1 1:00:01").
    static std::string ElapsedText(int64_t seconds);

    // The controls, named as the window design names them.
    Label* lblPromptCMM = nullptr;
    Control<QLabel>* lblCMM = nullptr;
    Label* lblPromptName = nullptr;
    Control<QLabel>* lblName = nullptr;
    Label* lblPromptStart = nullptr;
    Control<QLabel>* lblStart = nullptr;
    Label* lblPromptElapsed = nullptr;
    Control<QLabel>* lblElapsed = nullptr;
    PictureBox* picToolbar = nullptr;
    CommandButton* cmdAbort = nullptr;
    CommandButton* cmdClear = nullptr;
    CommandButton* cmdHelp = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void WireEvents();
    void Load();
    void SizeControls();
    void ArrangeLabels();
    void ArrangeButtons();
    void AlignToolbar();
    void ShowHelp();

    std::shared_ptr<const StatusMonitorClock> m_clock;
    StatusWindowOwner* m_monitor = nullptr;
    std::unique_ptr<ScreenRes> m_screenRes;
    std::string m_key;
    std::string m_caption;
    int16_t m_left = 0;
    int16_t m_top = 0;
    bool m_running = false;
    ClockSeconds m_startTime{};
    bool m_unloaded = false;
};

} // namespace zel

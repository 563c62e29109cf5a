// The two modal windows of the history command: FormHistorys picks one of
// the configured history folders, FormHistory one record of a folder. Both
// list their entries on five panels with paging buttons, frame the selected
// entry, and can send the operator back to the active run. They are twins:
// HistoryWindow holds what they share, each twin what lists its entries.
#pragma once

#include "monitor/ScreenRes.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace zel {

class CommandButton;
class Label;
class PictureBox;
class ZELHistory;
class ZELHistoryCollection;
class ZELHistoryLog;

class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int32_t kHelpContextId = 31012;
    static constexpr int kPanels = 5;

    // The six colours: empty, OK, warning, error, blank panel, filled folder panel.
    void SetColors(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6);
    // True when the window was left with cmdActive.
    bool ActiveSelected() const { return m_activeSelected; }
    // Closes an open window as if cmdCancel were clicked, from its own event
    // loop (the click is posted). Failures are ignored.
    void AbortProcessing();

    PictureBox* picMain = nullptr;
    std::array<PictureBox*, kPanels> picItem{};
    std::array<Label*, kPanels> lblName{};
    std::array<Label*, kPanels> lblStatus{};
    std::array<Label*, kPanels> lblDate{};
    CommandButton* cmdSelect = nullptr;
    CommandButton* cmdActive = nullptr;
    CommandButton* cmdCancel = nullptr;
    CommandButton* cmdHelp = nullptr;
    CommandButton* cmdUp = nullptr;
    CommandButton* cmdDown = nullptr;

    // List positions (1-based): the entry in picItem(0), and the selected one (-1 none).
    int16_t Top() const { return m_top; }
    int16_t Selected() const { return m_selected; }

protected:
    explicit HistoryWindow(const QString& name);

    // Loads the window (font, centring, texts, layout, panels) and shows it
    // modally until a button closes it.
    void ShowModal();
    void ShowItems();
    int32_t Color(int index) const { return m_colors[static_cast<size_t>(index - 1)]; }

    // What the twin lists.
    virtual int32_t Count() const = 0;
    // Fills panel i with entry n (labels and colour).
    virtual void FillItem(int i, int32_t n) = 0;
    virtual bool DateOnSecondLine() const = 0;
    virtual bool SelectEnabled(int32_t n) const = 0;
    // cmdSelect: keeps the entry at n as the result.
    virtual void KeepResult(int32_t n) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void ArrangeControls();
    void SelectItem(int i);
    void PaintItem(int i, QPainter& painter);
    void PlaceDate(int i);
    void Guarded(const char* what, const std::function<void()>& action);

    std::array<int32_t, 6> m_colors;
    ScreenRes m_screenRes;
    int16_t m_top = 1;
    int16_t m_selected = -1;
    bool m_activeSelected = false;

    friend class FormHistorys;
    friend class FormHistory;
};

// Picks a history folder; shown only when there are two or more.
class FormHistorys final : public HistoryWindow {
    Q_OBJECT

public:
    FormHistorys();
    // The chosen folder, or nullptr; the only folder without a window.
    std::shared_ptr<ZELHistory> SelectHistory(const ZELHistoryCollection* collection);

protected:
    int32_t Count() const override;
    void FillItem(int i, int32_t n) override;
    bool DateOnSecondLine() const override { return false; }
    bool SelectEnabled(int32_t n) const override;
    void KeepResult(int32_t n) override;

private:
    const ZELHistoryCollection* m_list = nullptr;
    std::shared_ptr<ZELHistory> m_result;
};

// Picks a record of a folder, newest first; always shown.
class FormHistory final : public HistoryWindow {
    Q_OBJECT

public:
    FormHistory();
    std::shared_ptr<ZELHistoryLog> SelectLog(std::shared_ptr<ZELHistory> history);

protected:
    int32_t Count() const override;
    void FillItem(int i, int32_t n) override;
    bool DateOnSecondLine() const override { return true; }
    bool SelectEnabled(int32_t) const override { return true; }
    void KeepResult(int32_t n) override;

private:
    std::shared_ptr<ZELHistory> m_list;
    std::shared_ptr<ZELHistoryLog> m_result;
};

} // namespace zel

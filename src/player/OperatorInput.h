// An operator's clicks, keys and close-box presses on the component's
// windows, done as a person could do them: only on what is shown and
// enabled, and only on the modal window while one is open. When the action
// is not possible it is not done, and the reason is returned.
#pragma once

#include "player/WindowOrder.h"
#include "scenario/ScenarioEvent.h"

#include <optional>
#include <string>

namespace zel::player {

class OperatorInput {
public:
    // order must outlive the input.
    explicit OperatorInput(const WindowOrder& order) : m_order(order) {}

    // Each returns none when done, else why not: "no window" (none of that
    // name loaded, or none shown), "not found" (no such control), "hidden",
    // "disabled", "blocked" (a modal window is open in front of it).
    //
    // A button is clicked as such; any other control gets a left press and
    // release at its centre.
    std::optional<std::string> Click(const scenario::ClickEvent& click) const;
    // Press and release, sent to the frontmost window.
    std::optional<std::string> Press(const scenario::KeyEvent& key) const;
    // The window's close box: QWidget::close, which the window may refuse.
    std::optional<std::string> Close(const scenario::CloseEvent& close) const;

private:
    QWidget* TargetWindow(const std::string& name) const;

    const WindowOrder& m_order;
};

} // namespace zel::player

// The events of a scenario: what a host does during an inspection (a part
// program starts, features are reported, the program ends) and what an
// operator does at the windows (clicks, keys, the close box), one JSON object
// per line. The player and the command-line host read them; a report also
// feeds the scenario's inspection data component.
#pragma once

#include "platform/Variant.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zel::scenario {

constexpr int kRows = 18;
constexpr int kColumns = 6;

// One measured feature as the host reports it.
struct Report {
    std::string format;   // report format, e.g. "ANPD:CD"
    std::string feature;  // feature name
    int32_t seq = 0;      // feature sequence number
    int32_t decimals = 3;    // decimals of ordinary rows
    int32_t decimals17 = 3;  // decimals of rows 1 and 7 (defaults to decimals)
    bool limit = false;      // columns 2 and 3 hold limits
    bool mmc = false;        // maximum-material-condition bonus applies
    double mmcBonus = 0;
    // cells[row][column]: 0 actual, 1 nominal, 2 plus tolerance or upper
    // limit, 3 minus tolerance or lower limit, 4 deviation, 5 out of
    // tolerance. Empty where the report does not give the cell.
    std::array<std::array<Variant, kColumns>, kRows> cells;
};

struct StartEvent {
    std::string settings;  // the part program's settings file
};
struct EndEvent {};
struct AbortEvent {};
struct RestartEvent {};
struct MessageEvent {
    int16_t id = 0;  // 1 show, 2 hide, 3 toggle
};
struct WaitEvent {
    int32_t ms = 0;
};
struct ReportEvent {
    Report report;
};

// The operator clicks a named control: "cmdNext", or an element of a control
// array written "picIconView(3)".
struct ClickEvent {
    std::string control;
    std::string window;  // empty: the frontmost window
};

// The keys a scenario can press.
enum class Key : int16_t { PageDown, PageUp, Left, Right, Space, Escape, Enter, F1, Letter };

struct KeyEvent {
    Key key = Key::Space;
    char letter = 0;  // 'A'..'Z' for Key::Letter
};

// The operator presses a window's close box.
struct CloseEvent {
    std::string window;  // empty: the frontmost window
};

// Any event of the host with its data, as the component receives it.
struct RawEvent {
    int16_t id = 0;
    std::vector<Variant> data;
};

using Event = std::variant<StartEvent, EndEvent, AbortEvent, RestartEvent, MessageEvent, WaitEvent, ReportEvent,
                           ClickEvent, KeyEvent, CloseEvent, RawEvent>;

// An event and the line of the scenario file it came from.
struct Line {
    int number = 0;
    Event event;
};

} // namespace zel::scenario

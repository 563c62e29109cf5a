// The events of a scenario: what a host does during an inspection (a part
// program starts, features are reported, the program ends), what an
// operator does at the windows (clicks, keys, the close box) and the
// answers of the standard dialogs, one JSON object per line. The player and the command-line host read them; a report also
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

// The status window's clock moves on by `seconds`, then its timer runs once,
// so a scenario shows the elapsed time of a long run without waiting.
struct TickEvent {
    int32_t seconds = 0;
};

// The host's configuration screen opens the monitor properties window for
// a monitor's settings key.
struct EditPropertiesEvent {
    std::string key;
};

// The host's configuration screen opens the (modal) slide-show setup window
// for a part program: its folder and its settings file.
struct EditPIFEvent {
    std::string dir;
    std::string file;
};

// The standard dialogs a scenario answers.
enum class DialogKind : int16_t { Colour = 0, File = 1 };

// The answer to the next standard dialog of its kind, given on a line of its
// own ({"answer":"colour","value":255}) before the click that opens it.
struct DialogAnswer {
    DialogKind kind = DialogKind::Colour;
    bool cancel = false;
    int32_t colour = 0;  // red in the low byte
    std::string path;    // the file chosen, as the host writes paths
};

using Event = std::variant<StartEvent, EndEvent, AbortEvent, RestartEvent, MessageEvent, WaitEvent, ReportEvent,
                           ClickEvent, KeyEvent, CloseEvent, RawEvent, TickEvent, EditPropertiesEvent, EditPIFEvent,
                           DialogAnswer>;

// An event and the line of the scenario file it came from.
struct Line {
    int number = 0;
    Event event;
};

} // namespace zel::scenario

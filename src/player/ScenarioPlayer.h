// Plays a scenario into a component on the event loop, one line per timer
// tick, as a host and an operator would: host events, messages, clicks, keys
// and the close box, and at the station the status window's clock and the
// settings dialogs with the answers of their standard dialogs. A line that opens a modal window does not hold the
// player up: the following lines are delivered inside that window's event
// loop, so a scenario drives modal windows as a person does. After the last
// line the component is terminated.
#pragma once

#include "hostjson/JsonLineWriter.h"
#include "platform/Error.h"
#include "player/OperatorInput.h"
#include "player/ScenarioTarget.h"
#include "player/WindowOrder.h"
#include "player/WindowSnapshots.h"
#include "scenario/ScenarioEvent.h"
#include "scenario/ScenarioReader.h"

#include <QEventLoop>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace zel::scenario {
class ScenarioInspectionData;
}

namespace zel::player {

class StationActions;

struct PlayerOptions {
    // After each line, print the trace of the component's windows.
    bool trace = false;
    // After each line, write a PNG of every shown window into this folder.
    std::optional<std::string> snapshotFolder;
    // Milliseconds between two lines, so that a person can follow.
    int paceMs = 0;
    // After the last line, leave the windows to the person at the screen and
    // end once none of them is shown any more.
    bool keepOpen = false;
};

class ScenarioPlayer : public QObject {
public:
    // Everything passed in must outlive the player. Create it before the
    // component shows a window, so that it knows which window is in front.
    // A snapshot folder that cannot be created raises error 76. Without
    // station actions the lines that need them (tick, editProperties,
    // editPIF, answers) are ignored with the reason.
    ScenarioPlayer(std::string scenarioText, ScenarioTarget& target, scenario::ScenarioInspectionData& data,
                   hostjson::JsonLineWriter& out, PlayerOptions options, StationActions* station = nullptr);
    ~ScenarioPlayer() override;
    ScenarioPlayer(const ScenarioPlayer&) = delete;
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

    // Plays the lines (then, with keepOpen, waits until no window of the
    // components is shown), closes any modal window still open and
    // terminates the component. Returns the error that stopped the run early
    // (5003 naming the line and field of a malformed line; the file error of
    // a snapshot), none when every line was played.
    std::optional<Error> Run();

private:
    enum class Phase {
        Waiting,   // for the timer of the next line
        Settling,  // a line was delivered; its effects run until the loop is idle
        Tracing,   // the trace of the line is due
        Lingering, // no more lines: the person at the screen closes the windows
        Finishing, // no more lines: modal windows close, then Terminate
        Done,
    };

    void PlayNextLine();
    void Deliver(const scenario::Event& event, int line);
    void OnIdle();
    void AfterLine();
    void Stop(Error error);
    void Finish();
    void LingerUntilClosed();
    void Ignored(int line, hostjson::Json what, const std::string& reason);
    // A station action, or the reason it is not done.
    void AtStation(int line, hostjson::Json what, const std::function<std::optional<std::string>(StationActions&)>& action);

    std::string m_text;
    scenario::LineCursor m_lines;
    ScenarioTarget& m_target;
    scenario::ScenarioInspectionData& m_data;
    hostjson::JsonLineWriter& m_out;
    PlayerOptions m_options;
    StationActions* m_station;
    std::optional<WindowSnapshots> m_snapshots;
    WindowOrder m_order;
    OperatorInput m_input;
    QEventLoop m_loop;

    Phase m_phase = Phase::Waiting;
    int m_line = 0;        // the line played last
    int m_nextDelay = 0;   // milliseconds before the next line
    int m_delivering = 0;  // lines whose delivery has not returned (each a modal window deep)
    bool m_finishPending = false;
    std::optional<Error> m_error;
};

} // namespace zel::player

// The topics and JSON payloads a station publishes for one monitor: its
// state (retained), each filed run, and the offline notice that is also the
// connection's last will. Built from plain values and the run's show, so
// the tests and the load generator build exactly what a station sends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class SlideShow;
class ZELHistoryLog;

struct MonitorTopics {
    std::string state;
    std::string run;
    std::string slide;  // the slide on screen, a PNG
};

// zelmonitor/<station>/<monitor key, "\" as "/">/..., wildcards made plain.
MonitorTopics TopicsFor(std::string_view station, std::string_view monitorKey);

enum class RunState { Idle, Running, Finished, Aborted };
const char* RunStateName(RunState state);

// A filed run as the state's history lists it.
struct RunSummary {
    int32_t record = 0;
    std::string time;  // ISO 8601
    int16_t tolerance = 0;
};

struct MonitorState {
    std::string station;
    std::string monitor;  // the key as given, with "\"
    std::string show;
    RunState run = RunState::Idle;
    int16_t worst = 0;
    std::string statusText;
    std::optional<std::string> started;  // ISO 8601
    std::string slideName;
    int32_t slidePosition = 0;
    int32_t slideCount = 0;
    std::array<int32_t, 4> counts{};  // icons by status: empty, OK, warning, error
    std::vector<RunSummary> history;  // the newest last
    // The station's status colours (stored colour values: empty, OK,
    // warning, error), so that the dashboard shows what the monitor shows.
    std::optional<std::array<int32_t, 4>> colors;
};

// online true for a live monitor; false for one that ended cleanly, which
// keeps its last state on the dashboard.
std::string StateJson(const MonitorState& state, bool online = true);
// "#rrggbb" of a stored colour value (red in the low byte).
std::string HtmlColor(int32_t storedColor);
// {"station","monitor","online":false}: what the broker publishes for a station that dies.
std::string OfflineJson(std::string_view station, std::string_view monitor);
// The show's icons counted by their worst status.
std::array<int32_t, 4> CountIcons(const SlideShow& show);
// The run message of a filed record: every value of the show in show order.
std::string RunJson(std::string_view station, std::string_view monitor, const SlideShow& show,
                    const ZELHistoryLog& record);

} // namespace zel

// Every code of the host protocol, named once: the events a monitor posts to
// the host and the codes in their data, the events the host delivers to a
// monitor and the codes in theirs, and the messages one monitor sends
// another through the host. Hosts, components and the project's own hosts
// all take them from here.
#pragma once

#include <cstdint>
#include <type_traits>

namespace zel {

// Events a monitor posts to the host (MonitorEventPost).
enum class HostEvent : int16_t {
    RunOutcome = 2,    // [RunOutcome]
    DisplayState = 8,  // [DisplayState, monitor key]
    Error = 9,         // [number, source, message, empty]
};

// Element 0 of HostEvent::RunOutcome: the worst status of the run that ended.
enum class RunOutcome : int16_t {
    Ok = 9,
    Warning = 10,
    Error = 11,
};

// Element 0 of HostEvent::DisplayState.
enum class DisplayState : int16_t {
    Shown = 2,
    Hidden = 3,
    ShowShell = 4,  // asks the host to show its shell
};

// Events the host delivers to a monitor (ProcessEvent) once the monitor
// registered for them.
enum class MonitorEvent : int16_t {
    Program = 2,  // [ProgramStatus, _, settings file at the start]
    Report = 11,  // [kind]: text beginning with kReportFeature or kReportRestart
};

// Element 0 of MonitorEvent::Program.
enum class ProgramStatus : int16_t {
    Start = 0,
    End = 1,
    Abort = 2,
};

// The first two letters of element 0 of MonitorEvent::Report: a feature was
// reported, or the part program restarted.
inline constexpr const char* kReportFeature = "RP";
inline constexpr const char* kReportRestart = "KR";

// Messages between monitors (MonitorMessagePost, ProcessMessage).
enum class MonitorMessage : int16_t {
    Show = 1,
    Hide = 2,  // and store that the monitor stays hidden
    Toggle = 3,
};

// A code as the number that travels to and from the host.
template <class Code>
    requires std::is_enum_v<Code> && std::is_same_v<std::underlying_type_t<Code>, int16_t>
constexpr int16_t HostCode(Code code)
{
    return static_cast<int16_t>(code);
}

} // namespace zel

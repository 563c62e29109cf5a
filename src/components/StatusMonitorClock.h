// Where the status window's timer takes the time from: the system clock, or
// a clock that only moves when told to, so that a test or a scenario can
// check the elapsed-time texts of a long run without waiting for it.
// Whole seconds, as the window counts them.
#pragma once

#include <chrono>

namespace zel {

using ClockSeconds = std::chrono::sys_seconds;

class StatusMonitorClock {
public:
    virtual ~StatusMonitorClock() = default;
    virtual ClockSeconds Now() const = 0;
};

class SystemClock final : public StatusMonitorClock {
public:
    ClockSeconds Now() const override
    {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }
};

class ManualClock final : public StatusMonitorClock {
public:
    // Starts at the current time, so the start times shown stay plausible.
    ManualClock() : m_now(SystemClock().Now()) {}
    explicit ManualClock(ClockSeconds start) : m_now(start) {}

    ClockSeconds Now() const override { return m_now; }
    void Advance(std::chrono::seconds seconds) { m_now += seconds; }

private:
    ClockSeconds m_now;
};

} // namespace zel

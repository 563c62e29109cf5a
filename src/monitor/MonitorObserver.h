// What a monitor tells whoever follows it (a trend window, a publisher)
// without widening the controller: a run's start, the icons a report
// changed, the run's end with the record filed for it, an abort, the slide
// or view on screen, an icon the operator pressed, and the monitor's end.
// Calls come on the user-interface thread once the monitor's own work for
// the event is done; an observer must not block, and a failure it throws is
// dropped so that it never disturbs the run.
#pragma once

#include <cstdint>
#include <vector>

namespace zel {

class Icon;
class Slide;
class SlideShow;
class ZELHistory;
class ZELHistoryLog;

class MonitorObserver {
public:
    virtual ~MonitorObserver() = default;

    // The active run's show, loaded and on its first slide (it may have no slides).
    virtual void RunStarted(const SlideShow& show) { (void)show; }
    // Icons of the active show whose values a report refreshed, in show order.
    virtual void ValuesChanged(const SlideShow& show, const std::vector<const Icon*>& icons)
    {
        (void)show;
        (void)icons;
    }
    // The run ended with its worst status (0..3); record is the history record
    // filed for it in history, both null when the run was not filed.
    virtual void RunEnded(const SlideShow& show, int16_t worst, const ZELHistoryLog* record,
                          const ZELHistory* history)
    {
        (void)show;
        (void)worst;
        (void)record;
        (void)history;
    }
    virtual void RunAborted(const SlideShow& show, const ZELHistoryLog* record, const ZELHistory* history)
    {
        (void)show;
        (void)record;
        (void)history;
    }
    // The document on screen (active run, past run or average) and its slide
    // changed; shown is null while no show is loaded.
    virtual void ViewChanged(const SlideShow* shown) { (void)shown; }
    // The operator pressed an icon of the slide on screen.
    virtual void IconPressed(const SlideShow& shown, const Slide& slide, const Icon& icon)
    {
        (void)shown;
        (void)slide;
        (void)icon;
    }
    // The monitor terminates: drop every reference into it.
    virtual void MonitorEnding() {}
};

} // namespace zel

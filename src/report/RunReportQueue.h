// The run reports a monitor writes when the setting "ZelStation"
// ReportDirectory names a folder: the PDF of every filed run, named by show,
// time and record ID, written a page per turn of the event loop once the
// run's end is on the screen, so that the windows stay responsive. A failure
// is reported to the owner's diagnostics and touches nothing else.
#pragma once

#include "report/RunReport.h"

#include <QTimer>

#include <deque>
#include <memory>
#include <string>

namespace zel {

class Diagnostics;
class SlideShow;
class ZELHistory;
class ZELHistoryLog;

namespace detail {
class PendingReport;
}

// The setting below "ZelStation" that names the folder; empty: no reports.
inline constexpr const char* kReportDirectoryValue = "ReportDirectory";

class RunReportQueue {
public:
    // Reports to diagnostics, which must outlive the queue.
    explicit RunReportQueue(Diagnostics& diagnostics);
    // Reports not yet written are written to their end at once: each is the
    // record of a run.
    ~RunReportQueue();
    RunReportQueue(const RunReportQueue&) = delete;
    RunReportQueue& operator=(const RunReportQueue&) = delete;

    // Queues the PDF of the run just filed as `record` of `folder` into
    // `directory` (a host path). The show and the record are copied now; the
    // caller may change or drop them at once. The file is named
    // "SHOW_YYYY-MM-DD_HH-MM-SS_ID.pdf" (characters a file name cannot hold
    // become "_"; an existing file is never replaced: "_2", "_3" ... follow).
    // A missing folder, a file that cannot be written or a show that cannot
    // be drawn is reported as a failure (FailureDiagnostic); nothing is
    // thrown. Needs a QApplication.
    void Add(const SlideShow& show, const ZELHistory& folder, const ZELHistoryLog& record,
             const std::string& directory, const StatusColors& colors = {});

    // Whether every report queued has been written (or has failed).
    bool Idle() const { return m_pending.empty(); }

private:
    void WriteNextPage() noexcept;

    Diagnostics& m_diagnostics;
    std::deque<std::unique_ptr<detail::PendingReport>> m_pending;  // oldest first
    QTimer m_turns;  // runs while reports are pending: one page per timeout
};

// The file name the report of a run gets, without folder or numbering.
std::string RunReportFileName(const std::string& showName, double timestamp, int16_t recordId);

} // namespace zel

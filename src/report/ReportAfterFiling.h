// The run report the monitor writes for every filed run when the setting
// "ZelStation" ReportDirectory names a folder: written once the run's end is
// on the screen, named by show, time and record ID, and a failure shown in
// the error box without touching anything else.
#pragma once

#include "report/RunReport.h"

#include <string>

namespace zel {

class SlideShow;
class ZELHistory;
class ZELHistoryLog;

// The setting below "ZelStation" that names the folder; empty: no reports.
inline constexpr const char* kReportDirectoryValue = "ReportDirectory";

// Schedules the PDF of the run just filed as `record` of `folder` into
// `directory` (a host path): it is written when control returns to the event
// loop, so the operator sees the run's end first. The show and the record are
// copied now; the caller may change or drop them at once. The file is named
// "SHOW_YYYY-MM-DD_HH-MM-SS_ID.pdf" (characters a file name cannot hold
// become "_"; an existing file is never replaced: "_2", "_3" ... follow).
// A missing folder, a file that cannot be written or a show that cannot be
// drawn is shown with ShowErrorMessage; nothing is thrown. Needs a
// QApplication; without an event loop running the report is written when
// one starts.
void WriteRunReportAfterFiling(const SlideShow& show, const ZELHistory& folder, const ZELHistoryLog& record,
                               const std::string& directory, const StatusColors& colors = {});

// The file name the report of a run gets, without folder or numbering.
std::string RunReportFileName(const std::string& showName, double timestamp, int16_t recordId);

} // namespace zel

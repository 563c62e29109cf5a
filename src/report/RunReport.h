// The printable record of one inspection run: a PDF with a first page
// (show, time, station, the run's result, counts of values per status and a
// small picture of every slide), one page per slide drawn exactly as the
// monitor's slide area draws it, a table of every value with its status, and
// when the history holds enough runs, the capability of every value.
// Texts come from the resource catalogs of the current language.
#pragma once

#include "report/HistoryStatistics.h"
#include "view/StatusColors.h"
#include "view/StatusDisplay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zel {

class SlideShow;
class ZELHistory;
class ZELHistoryLog;

enum class PaperSize { A4, Letter };

// Letter where the user's locale measures in US units, else A4.
PaperSize DefaultPaperSize();

// What the report tells about the run besides the show itself.
struct RunFacts {
    // When the run was filed, or when its file was saved.
    std::optional<double> time;  // OLE date, local time
    bool timeFromRecord = false;
    // The run's status text and tolerance; unset: the run-end text of the
    // show's worst status.
    std::optional<std::string> statusText;
    std::optional<int16_t> tolerance;
    // The history record the run was filed as, when it was.
    std::optional<int16_t> recordId;
    std::string historyFolder;  // its title, or its directory
    std::string station;
};

// What a filed record tells about its run: time, status and tolerance, its
// ID and the folder's title (its directory when it has none); no station.
RunFacts RecordedRun(const ZELHistory& folder, const ZELHistoryLog& record);

// How capable the process is: the statistics of the show's values over the
// last `runs` runs of its history folder.
struct RunCapability {
    std::vector<ValueStatistics> values;
    int32_t runs = 0;
};

struct RunReportOptions {
    PaperSize paper = PaperSize::A4;
    StatusColors colors;
    StatusDisplay display;  // status marks and tolerance bars on the slides
    std::optional<RunCapability> capability;  // pages after the values table
};

// Writes the report of the evaluated show to pdfPath (a host path; the file
// is replaced whole or not at all) and returns its page count. Needs a
// QApplication: the slides are drawn by the slide view's widgets. Throws
// zel::Error 76 (70 without permission) when the file cannot be written.
int WriteRunReport(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                   const std::string& pdfPath);

// The same report a page at a time, so that a window's event loop can turn
// between pages. The show must stay unchanged while the writer lives.
class RunReportWriter {
public:
    // Starts the file; throws as WriteRunReport does when it cannot.
    RunReportWriter(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                    const std::string& pdfPath);
    // A report not written to its end leaves no file.
    ~RunReportWriter();
    RunReportWriter(const RunReportWriter&) = delete;
    RunReportWriter& operator=(const RunReportWriter&) = delete;

    int PageCount() const;
    // Draws the next page; returns whether pages remain. After the last page
    // the file is put in place; throws as WriteRunReport does when it cannot be.
    bool WriteNextPage();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zel

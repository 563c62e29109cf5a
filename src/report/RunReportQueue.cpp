#include "report/RunReportQueue.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/FileSystem.h"
#include "platform/modStringRes.h"
#include "platform/modUtilities.h"
#include "report/HistoryRuns.h"
#include "report/IsoDate.h"
#include "report/ReportStrings.h"

#include <QApplication>
#include <QSysInfo>

#include <algorithm>
#include <memory>

namespace zel {

namespace {

constexpr const char* kSource = "RunReport";

// Characters Windows file names cannot hold (the folder may be a share), and control characters.
std::string FileNamePart(const std::string& text)
{
    std::string part;
    for (const char c : text)
        part += (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
                    ? '_'
                    : c;
    // Windows drops trailing dots and blanks from a name.
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
    return part;
}

} // namespace

namespace detail {

// A show copied whole, with what the report says about its run.
class PendingReport {
public:
    PendingReport(Diagnostics& diagnostics, const SlideShow& show, const ZELHistory& folder,
                  const ZELHistoryLog& record, std::string directory, const StatusColors& colors)
        : m_diagnostics(diagnostics), m_showName(show.Name()), m_showBytes(Serialized(show)),
          m_directory(std::move(directory)), m_run(RecordedRun(folder, record))
    {
        m_run.station = QSysInfo::machineHostName().toStdString();
        m_options.paper = DefaultPaperSize();
        m_options.colors = colors;
        m_options.display = StationStatusDisplay();
        // The capability page needs the show's last runs; they are read when the writing starts.
        m_trendRuns = CapabilityRuns(folder, show.Name());
    }

    // Writes the next page (the first call opens the file); returns whether
    // pages remain. A failure is reported and ends the report, whose file is
    // then not written.
    bool WriteNextPage() noexcept
    {
        bool more = false;
        ReportingFailure(m_diagnostics, kSource, [this, &more] {
            if (!m_writer)
                Open();
            more = m_writer->WriteNextPage();
        });
        if (!more)
            m_writer.reset();
        return more;
    }

private:
    // The binary form keeps every evaluation field; a show whose texts do
    // not fit it travels as text.
    static std::string Serialized(const SlideShow& show)
    {
        try {
            return show.ToBinary();
        } catch (const Error&) {
            return show.ToText();
        }
    }

    void Open()
    {
        if (!fs::DirectoryExists(m_directory))
            throw Error(err::kPathNotFound, kSource, FormatResString(res::kFolderMissing, {m_directory}));
        m_show.Initialize();
        m_show.LoadFromBytes(m_showBytes, m_showName, m_diagnostics);
        m_showBytes.clear();
        if (!m_trendRuns.empty()) {
            FolderStatistics statistics = StatisticsOfRuns(m_trendRuns, LoadingEachSnapshot(m_diagnostics));
            m_trendRuns.clear();
            m_options.capability = RunCapability{std::move(statistics.values), statistics.runs};
        }
        m_writer = std::make_unique<RunReportWriter>(m_show, m_run, m_options, FreePath());
    }

    // The report's path in the folder; a number is added rather than replace a file.
    std::string FreePath() const
    {
        const std::string name = RunReportFileName(m_showName, *m_run.time, *m_run.recordId);
        std::string path = CombinePath(m_directory, name + ".pdf");
        for (int n = 2; fs::FileExists(path); ++n)
            path = CombinePath(m_directory, name + "_" + std::to_string(n) + ".pdf");
        return path;
    }

    Diagnostics& m_diagnostics;
    std::string m_showName;
    std::string m_showBytes;
    std::string m_directory;
    RunFacts m_run;
    RunReportOptions m_options;
    std::vector<std::shared_ptr<ZELHistoryLog>> m_trendRuns;  // newest first; none: no capability page
    SlideShow m_show;                           // loaded from m_showBytes when the writing starts
    std::unique_ptr<RunReportWriter> m_writer;  // after the show it draws, so that it goes first
};

} // namespace detail

std::string RunReportFileName(const std::string& showName, double timestamp, int16_t recordId)
{
    std::string time = FormatIsoDateTime(timestamp);  // 2024-05-16T14:03:24
    std::replace(time.begin(), time.end(), 'T', '_');
    std::replace(time.begin(), time.end(), ':', '-');
    const std::string show = FileNamePart(showName);
    return (show.empty() ? std::string("Run") : show) + "_" + time + "_" + std::to_string(recordId);
}

RunReportQueue::RunReportQueue(Diagnostics& diagnostics) : m_diagnostics(diagnostics)
{
    // A zero timeout comes once the window system's events are handled: the
    // run's end is painted before the first page, and input between pages.
    m_turns.setInterval(0);
    QObject::connect(&m_turns, &QTimer::timeout, [this] { WriteNextPage(); });
}

RunReportQueue::~RunReportQueue()
{
    for (const auto& report : m_pending)
        while (report->WriteNextPage()) {
        }
}

void RunReportQueue::Add(const SlideShow& show, const ZELHistory& folder, const ZELHistoryLog& record,
                         const std::string& directory, const StatusColors& colors)
{
    ReportingFailure(m_diagnostics, kSource, [&] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw Error(err::kInternalError, kSource, "The run report needs a QApplication.");
        m_pending.push_back(
            std::make_unique<detail::PendingReport>(m_diagnostics, show, folder, record, directory, colors));
        m_turns.start();
    });
}

void RunReportQueue::WriteNextPage() noexcept
{
    if (!m_pending.empty() && !m_pending.front()->WriteNextPage())
        m_pending.pop_front();
    if (m_pending.empty())
        m_turns.stop();
}

} // namespace zel

#include "report/SnapshotReadAhead.h"

#include "document/SlideShow.h"
#include "history/ZELHistoryLog.h"
#include "platform/Diagnostics.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zel {

namespace {

// Reads files in the order given: the caller resolves each file's path, the
// workers read the file, build its show and read the values.
class ReadAhead {
public:
    ReadAhead(std::vector<std::string> files, const ValueMatcher& matcher)
        : m_files(std::move(files)), m_jobs(m_files.size()), m_matcher(matcher)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t workers = std::min<size_t>({cores, kMostWorkers, m_files.size()});
        for (size_t i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { Work(); });
    }

    ~ReadAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The readings of the next file, its show's warnings handed on to
    // diagnostics; why it could not be read otherwise.
    std::optional<std::string> Next(RunReadings& readings, Diagnostics& diagnostics)
    {
        Submit(std::min(m_files.size(), m_next + kWindow));
        Job& job = m_jobs[m_next++];
        {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [&job] { return job.done; });
        }
        if (job.failure)
            return job.failure;
        job.held.HandOn(diagnostics);
        // The caller's last readings go back to the workers to be filled again.
        std::swap(readings, job.readings);
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(job.readings));
        return std::nullopt;
    }

private:
    // Files read ahead of the one in use: enough to keep the workers busy,
    // few enough to bound the memory.
    static constexpr size_t kWindow = 8;
    static constexpr size_t kMostWorkers = 4;

    struct Job {
        std::filesystem::path native;
        RunReadings readings;
        CollectedDiagnostics held;
        std::optional<std::string> failure;
        bool done = false;
    };

    void Submit(size_t end)
    {
        for (; m_submitted < end; ++m_submitted) {
            std::filesystem::path native;
            std::optional<std::string> failure;
            try {
                native = fs::NativePath(m_files[m_submitted]);
            } catch (const Error& error) {
                failure = error.Report();
            }
            {
                const std::lock_guard lock(m_mutex);
                Job& job = m_jobs[m_submitted];
                job.native = std::move(native);
                job.failure = std::move(failure);
                job.done = job.failure.has_value();
                if (!job.done)
                    m_queue.push_back(m_submitted);
            }
            m_work.notify_one();
        }
    }

    void Work()
    {
        for (;;) {
            size_t index = 0;
            RunReadings readings;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [this] { return m_stopping || m_taken < m_queue.size(); });
                if (m_taken >= m_queue.size())
                    return;
                index = m_queue[m_taken++];
                if (!m_spare.empty()) {
                    readings = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            // The job is this worker's until it is done.
            Job& job = m_jobs[index];
            std::optional<std::string> failure;
            try {
                std::string bytes = fs::ReadNativeFile(job.native, fs::kLargestSlideShow, m_files[index]);
                SlideShow show;
                show.Initialize();
                show.LoadFromBytes(std::move(bytes), m_files[index], job.held);
                m_matcher.Read(show, readings);
            } catch (const Error& error) {
                failure = error.Report();
            } catch (const std::exception& error) {
                failure = error.what();
            }
            {
                const std::lock_guard lock(m_mutex);
                job.readings = std::move(readings);
                job.failure = std::move(failure);
                job.done = true;
            }
            m_done.notify_all();
        }
    }

    const std::vector<std::string> m_files;
    std::vector<Job> m_jobs;
    const ValueMatcher& m_matcher;
    size_t m_next = 0;       // the file the caller takes next
    size_t m_submitted = 0;  // files read so far

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::vector<size_t> m_queue;  // jobs for the workers, in order
    std::vector<RunReadings> m_spare;  // readings the caller is done with
    size_t m_taken = 0;           // of the queue
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace

std::vector<SkippedSnapshot> VisitReadingsAhead(
    const std::vector<std::shared_ptr<ZELHistoryLog>>& records, Diagnostics& diagnostics,
    const std::function<const ValueMatcher&(const SlideShow&)>& layout,
    const std::function<void(const ZELHistoryLog&, const RunReadings&)>& visit)
{
    std::vector<SkippedSnapshot> skipped;
    auto record = records.begin();
    const ValueMatcher* matcher = nullptr;
    for (; record != records.end() && !matcher; ++record) {
        SlideShow show;
        if (const auto failure = LoadSnapshot(show, (*record)->Filename(), diagnostics)) {
            skipped.push_back({(*record)->ID(), (*record)->Filename(), *failure});
            continue;
        }
        matcher = &layout(show);
        visit(**record, matcher->Read(show));
    }
    if (!matcher)
        return skipped;
    // What building a show may look up process-wide is set up here, before
    // the workers start, so that they only read it.
    Regional::Current();
    codec::CodePage();
    std::vector<std::string> files;
    for (auto rest = record; rest != records.end(); ++rest)
        files.push_back((*rest)->Filename());
    ReadAhead ahead(std::move(files), *matcher);
    RunReadings readings;
    for (; record != records.end(); ++record) {
        if (const auto failure = ahead.Next(readings, diagnostics))
            skipped.push_back({(*record)->ID(), (*record)->Filename(), *failure});
        else
            visit(**record, readings);
    }
    return skipped;
}

FolderStatistics StatisticsOfRunsAhead(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                       Diagnostics& diagnostics)
{
    FolderStatistics result;
    std::optional<HistoryStatistics> statistics;
    result.skipped = VisitReadingsAhead(
        records, diagnostics,
        [&](const SlideShow& show) -> const ValueMatcher& { return statistics.emplace(ValueMatcher(show)).Matcher(); },
        [&](const ZELHistoryLog&, const RunReadings& readings) { statistics->AddRun(readings); });
    if (statistics) {
        result.values = statistics->Results();
        result.runs = statistics->Runs();
    }
    return result;
}

} // namespace zel

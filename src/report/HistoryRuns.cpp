/*
 * Picks the runs of one show from a history folder and loads their snapshots for statistics.
 * RecentRunsOfShow and RecentRunsNamed pick records newest first, and CapabilityRuns takes its
 * count from the station's TrendRuns setting. VisitRuns walks a record list through a
 * SnapshotLoader and collects the unreadable snapshots instead of stopping. StatisticsOfRuns feeds
 * each loaded show into one HistoryStatistics.
 */
#include "report/HistoryRuns.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/Diagnostics.h"
#include "platform/RegEntry.h"
#include "platform/modUtilities.h"
#include "report/HistoryStatistics.h"

#include <algorithm>
#include <stdexcept>

namespace zel {

std::vector<std::shared_ptr<ZELHistoryLog>> RecentRunsOfShow(const ZELHistory& folder, int32_t last)
{
    const ZELHistoryLogCollection& logs = folder.HistoryLogs();
    // Item(1) is taken as the newest record, so its Name chooses the show.
    return logs.Count() == 0 ? std::vector<std::shared_ptr<ZELHistoryLog>>()
                             : RecentRunsNamed(folder, logs.Item(1)->Name(), last);
}

std::vector<std::shared_ptr<ZELHistoryLog>> RecentRunsNamed(const ZELHistory& folder, const std::string& name,
                                                            int32_t last)
{
    std::vector<std::shared_ptr<ZELHistoryLog>> runs;
    const ZELHistoryLogCollection& logs = folder.HistoryLogs();
    if (last < 1)
        return runs;
    // The scan stops once `last` matches are found, and it keeps the folder's newest-first order.
    for (int32_t position = 1; position <= logs.Count() && static_cast<int32_t>(runs.size()) < last; ++position) {
        auto record = logs.Item(position);
        if (record->Name() == name)
            runs.push_back(std::move(record));
    }
    return runs;
}

int16_t StationTrendRuns()
{
    try {
        RegEntry station;
        if (!station.TestKey(kStationKey))
            return kDefaultTrendRuns;
        station.OpenKey(kStationKey);
        // A negative setting is raised to 0, which turns trends off. Any exception while reading
        // the registry falls back to 25.
        return std::max<int16_t>(0, GetIntegerField(station.GetString("TrendRuns"), 0, kDefaultTrendRuns));
    } catch (...) {
        return kDefaultTrendRuns;
    }
}

std::vector<std::shared_ptr<ZELHistoryLog>> CapabilityRuns(const ZELHistory& folder, const std::string& showName)
{
    const int16_t runs = StationTrendRuns();
    auto records = RecentRunsNamed(folder, showName, runs);
    // All or nothing: with TrendRuns 25 and only 20 runs of the show, the list is emptied.
    if (runs <= 0 || records.size() < static_cast<size_t>(runs))
        records.clear();
    return records;
}

std::optional<std::string> LoadSnapshot(SlideShow& show, const std::string& file, Diagnostics& diagnostics)
{
    CollectedDiagnostics held;
    show.Initialize();
    try {
        // Reports go to a local collector, so a failed load speaks only through the returned
        // reason.
        show.LoadFromFile(file, held);
    } catch (const Error& error) {
        return error.Report();
    } catch (const std::exception& error) {
        return error.what();
    }
    held.HandOn(diagnostics);
    return std::nullopt;
}

SnapshotLoader LoadingEachSnapshot(Diagnostics& diagnostics)
{
    auto show = std::make_shared<SlideShow>();
    // Every call shares one show, so each load replaces the show the previous call returned.
    return [show, &diagnostics](const std::string& file) -> const SlideShow& {
        if (const auto failure = LoadSnapshot(*show, file, diagnostics))
            throw std::runtime_error(*failure);
        return *show;
    };
}

std::vector<SkippedSnapshot> VisitRuns(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                       const SnapshotLoader& load,
                                       const std::function<void(const ZELHistoryLog&, const SlideShow&)>& visit)
{
    std::vector<SkippedSnapshot> skipped;
    for (const auto& record : records) {
        const SlideShow* show = nullptr;
        try {
            // Only zel::Error and std::exception are caught; any other exception leaves VisitRuns.
            show = &load(record->Filename());
        } catch (const Error& error) {
            skipped.push_back({record->ID(), record->Filename(), error.Report()});
            continue;
        } catch (const std::exception& error) {
            skipped.push_back({record->ID(), record->Filename(), error.what()});
            continue;
        }
        visit(*record, *show);
    }
    return skipped;
}

FolderStatistics StatisticsOfRecentRuns(const ZELHistory& folder, int32_t last, const SnapshotLoader& load)
{
    return StatisticsOfRuns(RecentRunsOfShow(folder, last), load);
}

FolderStatistics StatisticsOfRuns(const std::vector<std::shared_ptr<ZELHistoryLog>>& records,
                                  const SnapshotLoader& load)
{
    FolderStatistics result;
    std::optional<HistoryStatistics> statistics;
    result.skipped = VisitRuns(records, load, [&](const ZELHistoryLog&, const SlideShow& show) {
        // The first readable record fixes the layout that later runs are matched against. With
        // records given newest first, that is the newest readable run.
        if (!statistics)
            statistics.emplace(ValueMatcher(show));
        statistics->AddRun(show);
    });
    // With no readable run, the result keeps empty values and zero runs and lists only the skipped
    // records.
    if (statistics) {
        result.values = statistics->Results();
        result.runs = statistics->Runs();
    }
    return result;
}

} // namespace zel

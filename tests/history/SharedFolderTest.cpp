// Several stations filing into one history folder: other processes (forked
// from the test, each with its own ZELHistory, as separate stations would)
// file at the same time, are killed while filing, or file while a monitor
// holds a list it read earlier. Nothing filed may be lost, and every record
// must name a snapshot that holds its own run.
#include "HistoryTestSupport.h"

#include "document/SlideShow.h"
#include "history/FolderLock.h"
#include "history/HistorySpool.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace zeltest;
namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

// Runs body in a child process and returns its id. The child leaves with
// _exit, so nothing of the test process (its fixtures, GoogleTest's report)
// runs twice.
pid_t Spawn(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return child;
}

// The child's exit code; -1 when a signal ended it.
int WaitFor(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

zel::SlideShow Show(const std::string& name)
{
    zel::SlideShow show;
    show.Initialize();
    show.SetName(name);
    return show;
}

// One station: opens the folder once, as the monitor does at start-up, and
// files `runs` runs named "<station> run <n>". Returns 0 when every run
// reached the folder.
int Station(const std::string& directory, int16_t maximum, const std::string& station, int runs)
{
    RecordingSink sink;
    zel::CollectedDiagnostics diagnostics;
    zel::ZELHistory folder;
    if (!folder.Initialize(sink, directory, "", maximum, diagnostics))
        return 2;
    // Waiting is not what these tests are about: a filing must never be spooled here.
    folder.HistoryLogs().SetLockTimeout(60s);
    for (int run = 1; run <= runs; ++run) {
        auto show = Show(station + " run " + std::to_string(run));
        folder.HistoryLogs().Append(show, "OK", 1, diagnostics);
        if (!folder.SaveToFile(diagnostics))
            return 3;
    }
    return 0;
}

struct FiledRun {
    std::string name;
    std::string file;
    int id;
};

class SharedFolderTest : public HistoryTest {
protected:
    std::string NewFolder(const std::string& name) const
    {
        stdfs::create_directories(temp / name);
        return (temp / name).string();
    }

    // Opens the folder, which reports to reportTo (the fixture's diagnostics when not given).
    std::shared_ptr<zel::ZELHistory> Open(const std::string& directory, int16_t maximum = 20)
    {
        return Open(directory, maximum, diagnostics);
    }
    std::shared_ptr<zel::ZELHistory> Open(const std::string& directory, int16_t maximum, zel::Diagnostics& reportTo)
    {
        auto folder = std::make_shared<zel::ZELHistory>();
        EXPECT_TRUE(folder->Initialize(sink, directory, "", maximum, reportTo));
        return folder;
    }

    // The folder's records as another station reads them, newest first, each
    // checked to name a snapshot that loads and holds the record's own run.
    std::vector<FiledRun> Filed(const std::string& directory) { return Filed(directory, diagnostics); }
    std::vector<FiledRun> Filed(const std::string& directory, zel::Diagnostics& reportTo)
    {
        std::vector<FiledRun> runs;
        const auto folder = Open(directory, 1000, reportTo);
        const auto& logs = folder->HistoryLogs();
        for (int32_t i = 1; i <= logs.Count(); ++i) {
            const auto record = logs.Item(i);
            runs.push_back({record->Name(), record->Filename(), record->ID()});
            zel::SlideShow snapshot;
            snapshot.Initialize();
            EXPECT_NO_THROW(snapshot.LoadFromFile(record->Filename(), reportTo)) << record->Filename();
            EXPECT_EQ(snapshot.Name(), record->Name()) << record->Filename();
        }
        return runs;
    }

    static std::vector<std::string> Names(const std::vector<FiledRun>& runs)
    {
        std::vector<std::string> names;
        for (const auto& run : runs)
            names.push_back(run.name);
        return names;
    }

    // The snapshot files lying in the folder.
    static std::set<std::string> SnapshotFiles(const std::string& directory)
    {
        std::set<std::string> files;
        for (const auto& entry : stdfs::directory_iterator(directory))
            if (entry.path().filename().string().starts_with("Hst"))
                files.insert(entry.path().string());
        return files;
    }

    bool SpoolIsEmpty(const std::string& directory) const
    {
        const auto spool = SpoolOf(directory);
        return !stdfs::exists(spool) || stdfs::is_empty(spool);
    }
};

TEST_F(SharedFolderTest, FourStationsFilingAtOnceLoseNothing)
{
    constexpr int kStations = 4;
    constexpr int kRuns = 25;
    for (const int16_t maximum : {int16_t{100}, int16_t{10}}) {
        SCOPED_TRACE(maximum);
        const auto directory = NewFolder("max" + std::to_string(maximum));
        std::vector<pid_t> stations;
        for (int station = 1; station <= kStations; ++station)
            stations.push_back(
                Spawn([&, station] { return Station(directory, maximum, "S" + std::to_string(station), kRuns); }));
        for (const pid_t station : stations)
            EXPECT_EQ(WaitFor(station), 0);

        const auto runs = Filed(directory);
        ASSERT_EQ(runs.size(), static_cast<size_t>(maximum));
        std::set<std::string> files;
        std::set<std::string> names;
        std::map<std::string, std::vector<int>> kept;  // station -> its run numbers, newest first
        for (const auto& run : runs) {
            files.insert(run.file);
            names.insert(run.name);
            const auto space = run.name.find(" run ");
            kept[run.name.substr(0, space)].push_back(std::stoi(run.name.substr(space + 5)));
        }
        EXPECT_EQ(names.size(), runs.size()) << "a run was filed twice";
        EXPECT_EQ(files, SnapshotFiles(directory)) << "one snapshot per record, and no other";
        // The newest runs stay: of each station, its last runs in order.
        for (const auto& [station, numbers] : kept) {
            SCOPED_TRACE(station);
            for (size_t i = 0; i < numbers.size(); ++i)
                EXPECT_EQ(numbers[i], kRuns - static_cast<int>(i));
        }
        EXPECT_TRUE(SpoolIsEmpty(directory));
    }
}

TEST_F(SharedFolderTest, StationKilledWhileFilingLeavesTheFolderWholeAndUnlocked)
{
    const auto directory = NewFolder("killed");
    const auto fileOneMore = [&](const std::string& name) {
        const auto folder = Open(directory);
        folder->HistoryLogs().SetLockTimeout(2s);  // far beyond a filing; a lock left behind would spool the run
        auto show = Show(name);
        folder->HistoryLogs().Append(show, "OK", 1, diagnostics);
        return folder->SaveToFile(diagnostics);
    };

    // Killed while it holds the lock and does nothing else.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = Spawn([&] {
        const auto lock = zel::detail::FolderLock::Acquire(directory, 1s);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            return 1;
        pause();
        return 0;
    });
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kill(holder, SIGKILL);
    EXPECT_EQ(WaitFor(holder), -1);
    EXPECT_TRUE(fileOneMore("after the holder"));

    // Killed wherever it is in a stream of filings: mostly inside one.
    const pid_t station = Spawn([&] { return Station(directory, 20, "K", 1000000); });
    for (auto waited = 0ms; Open(directory, 1000)->HistoryLogs().Count() < 4 && waited < 30s; waited += 10ms)
        std::this_thread::sleep_for(10ms);
    kill(station, SIGKILL);
    EXPECT_EQ(WaitFor(station), -1);

    const auto before = Filed(directory);  // every record names a snapshot of its own run
    ASSERT_GE(before.size(), 4u);
    EXPECT_TRUE(fileOneMore("after the station"));
    const auto after = Filed(directory);
    EXPECT_EQ(after.front().name, "after the station");
    EXPECT_EQ(after.size(), std::min<size_t>(before.size() + 1, 20));
    EXPECT_TRUE(diagnostics.Items().empty());
}

TEST_F(SharedFolderTest, MonitorThatOpenedTheFolderEarlierKeepsTheRunsOthersFiledSince)
{
    const auto directory = NewFolder("line");
    const auto monitor = Open(directory);
    auto first = Show("A run 1");
    monitor->HistoryLogs().Append(first, "OK", 1, diagnostics);
    ASSERT_TRUE(monitor->SaveToFile(diagnostics));

    const pid_t other = Spawn([&] { return Station(directory, 20, "B", 3); });
    ASSERT_EQ(WaitFor(other), 0);

    auto second = Show("A run 2");
    const auto record = monitor->HistoryLogs().Append(second, "OK", 1, diagnostics);
    EXPECT_TRUE(monitor->SaveToFile(diagnostics));

    const std::vector<std::string> expected{"A run 2", "B run 3", "B run 2", "B run 1", "A run 1"};
    const auto runs = Filed(directory);
    EXPECT_EQ(Names(runs), expected);
    std::set<int> ids;
    for (const auto& run : runs)
        ids.insert(run.id);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5}));
    // The monitor's list is what the folder holds, so its history window shows the other runs.
    std::vector<std::string> shown;
    for (int32_t i = 1; i <= monitor->HistoryLogs().Count(); ++i)
        shown.push_back(monitor->HistoryLogs().Item(i)->Name());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(record, monitor->HistoryLogs().Item(1));
}

TEST_F(SharedFolderTest, StaleMonitorNeverDeletesASnapshotAnotherStationFiled)
{
    const auto directory = NewFolder("small");
    std::vector<std::string> blocks;
    for (const auto& [id, time] : {std::pair<int, const char*>{3, "3:00:00 PM"}, {1, "2:00:00 PM"}, {2, "1:00:00 PM"}}) {
        const std::string name = "old " + std::to_string(id);
        const std::string file = (stdfs::path(directory) / ("Hst" + std::to_string(id) + ".Log")).string();
        ASSERT_TRUE(Show(name).SaveToBinary(file, diagnostics));
        blocks.push_back(LogBlock(id, name, file, 1, std::string("3/5/2024 ") + time));
    }
    WriteBytes(stdfs::path(directory) / "History.log", HistoryFile(blocks));
    const auto monitor = Open(directory, 3);  // its list: 3, 1, 2; 2 the oldest

    const auto other = Open(directory, 3);  // drops 2 and files its run as Hst2.Log
    auto otherRun = Show("B run");
    ASSERT_EQ(other->HistoryLogs().Append(otherRun, "OK", 1, diagnostics)->ID(), 2);

    auto monitorRun = Show("A run");
    const auto record = monitor->HistoryLogs().Append(monitorRun, "OK", 1, diagnostics);
    EXPECT_EQ(record->ID(), 1);  // the oldest record in the folder is 1 by now, not 2

    const auto runs = Filed(directory);  // B's snapshot Hst2.Log still holds B's run
    EXPECT_EQ(Names(runs), (std::vector<std::string>{"A run", "B run", "old 3"}));
    EXPECT_EQ(SnapshotFiles(directory).size(), 3u);
}

TEST_F(SharedFolderTest, RunThatCannotBeFiledWaitsInTheSpoolUntilTheNextFiling)
{
    using Unblock = std::function<void()>;
    const struct {
        const char* name;
        std::function<Unblock(const std::string& directory)> block;
        const char* reason;  // in the file error reported
    } cases[] = {
        {"hung station holds the lock",
         [](const std::string& directory) -> Unblock {
             auto lock = std::make_shared<zel::detail::FolderLock>(zel::detail::FolderLock::Acquire(directory, 0ms));
             return [lock]() mutable { lock.reset(); };
         },
         "locked"},
        {"folder out of reach",
         [](const std::string& directory) -> Unblock {
             stdfs::rename(directory, directory + ".away");
             return [directory] { stdfs::rename(directory + ".away", directory); };
         },
         "Path not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zel::CollectedDiagnostics shown;
        const auto directory = NewFolder(c.name);
        const auto monitor = Open(directory, 20, shown);
        monitor->HistoryLogs().SetLockTimeout(200ms);
        auto first = Show("run 1");
        monitor->HistoryLogs().Append(first, "OK", 1, shown);
        const auto historyBefore = ReadBytes(stdfs::path(directory) / "History.log");

        auto unblock = c.block(directory);
        auto second = Show("run 2");
        const auto spooled = monitor->HistoryLogs().Append(second, "Run ended: warning", 2, shown);
        ASSERT_EQ(shown.Items().size(), 1u);
        const auto& box = shown.Items()[0];
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("kept in " + SpoolOf(directory).string()), std::string::npos) << box.text;
        EXPECT_FALSE(monitor->SaveToFile(shown));
        EXPECT_EQ(shown.Items().size(), 1u) << "SaveToFile right after says nothing more";
        // The operator still sees the run, and its snapshot.
        EXPECT_EQ(monitor->HistoryLogs().Item(1), spooled);
        EXPECT_TRUE(spooled->Filename().starts_with(SpoolOf(directory).string())) << spooled->Filename();
        EXPECT_EQ(ReadBytes(spooled->Filename()).substr(0, 7), "VROFILE");
        unblock();
        EXPECT_EQ(ReadBytes(stdfs::path(directory) / "History.log"), historyBefore);

        // The next filing, even by a station started again, delivers it.
        const auto restarted = Open(directory, 20, shown);
        auto third = Show("run 3");
        restarted->HistoryLogs().Append(third, "OK", 1, shown);
        EXPECT_TRUE(restarted->SaveToFile(shown));
        const auto runs = Filed(directory, shown);
        EXPECT_EQ(Names(runs), (std::vector<std::string>{"run 3", "run 2", "run 1"}));
        const auto delivered = restarted->HistoryLogs().Item(2);
        EXPECT_EQ(delivered->Status(), "Run ended: warning");
        EXPECT_EQ(delivered->Tolerance(), 2);
        EXPECT_EQ(delivered->Timestamp(), spooled->Timestamp());
        EXPECT_TRUE(SpoolIsEmpty(directory));
        EXPECT_EQ(shown.Items().size(), 1u);
    }
}

TEST_F(SharedFolderTest, WhatTheSpoolWarnsOfIsReportedOnlyOnceTheFolderIsUnlocked)
{
    const auto directory = NewFolder("warned");
    // A run waiting in the spool whose History.log carries a key this version does not know.
    zel::ZELHistoryLog waiting(directory);
    waiting.Describe("run 1", "OK", 1);
    const auto kept = zel::detail::HistorySpool(directory).Keep(waiting, Show("run 1").ToBinary());
    const auto spoolLog = stdfs::path(kept.Filename()).parent_path() / "History.log";
    std::string text = ReadBytes(spoolLog);
    text.insert(text.find("\tEND"), "\t\tREMARK=x\r\n");
    WriteBytes(spoolLog, text);

    // Each report tries the folder's lock: the other stations must never
    // wait while the operator reads a box.
    struct LockTryingSink : zel::Diagnostics {
        std::string directory;
        std::vector<std::string> reportedUnlocked;
        void Report(const zel::Diagnostic& diagnostic) override
        {
            zel::detail::FolderLock::Acquire(directory, 0ms);  // throws while the filing holds the lock
            reportedUnlocked.push_back(diagnostic.text);
        }
    } probe;
    probe.directory = directory;
    const auto station = Open(directory);
    auto run = Show("run 2");
    station->HistoryLogs().Append(run, "OK", 1, probe);
    const std::vector<std::string> expected{zel::FormatResString(30088, {"HistoryLog Value", "REMARK"})};
    EXPECT_EQ(probe.reportedUnlocked, expected);
    EXPECT_EQ(Names(Filed(directory)), (std::vector<std::string>{"run 2", "run 1"}));
    EXPECT_TRUE(SpoolIsEmpty(directory));
}

TEST(FolderLockTest, AFolderThatTakesNoFilesIsNotAMissingPath)
{
    struct Case {
        const char* folder;
        int32_t number;
    };
    // /proc exists, but no file can be created in it.
    const Case cases[] = {{"/proc", zel::err::kPermissionDenied}, {"/nonexistent-zel-folder", zel::err::kPathNotFound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            zel::detail::FolderLock::Acquire(c.folder, 0ms);
            ADD_FAILURE() << "locked";
        } catch (const zel::Error& error) {
            EXPECT_EQ(error.Number(), c.number) << error.Description();
        }
    }
}

} // namespace

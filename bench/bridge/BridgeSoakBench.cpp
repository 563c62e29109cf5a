// The soak of a station that runs for months: complete runs of the flange
// show (start, 20 reports, end) through one `zelmon host`, with the history
// folder keeping its last 20 runs (HistoryMaxParts), as a host out of
// process drives them. Reports runs per second, the bridge's resident
// memory after the first 1,000 runs and at the end (and the growth per
// 1,000 runs between), its open file descriptors, the runs that ended with
// an outcome and what the history folder keeps. ZEL_SOAK_RUNS sets the
// number of runs (10,000), ZEL_SOAK_ZELMON another zelmon to soak.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The current process's environment, which Environment copies entry by entry for every zelmon the
// soak starts.
extern char** environ;

namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

constexpr int kReportsPerRun = 20;
// The run after which memory and descriptors are first measured; Runs never goes below one more
// than this, so the growth per 1,000 runs always has a positive divisor.
constexpr int kFirstMeasure = 1000;
constexpr const char* kMonitorKey = "Monitors\\ZELMonitor";

std::string Zelmon()
{
    const char* other = std::getenv("ZEL_SOAK_ZELMON");
    // ZEL_ZELMON is the zelmon path built into the benchmark; the environment variable, when set,
    // replaces it.
    return other ? other : ZEL_ZELMON;
}

// A null-terminated argv or envp array pointing into texts, which must neither be destroyed nor
// grown while the array is in use.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with a settings store of the soak's own.
std::vector<std::string> Environment(const stdfs::path& registry)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Any inherited ZELMON_REGISTRY is dropped so that the one added below is the only one the
        // child sees.
        if (text.rfind("ZELMON_REGISTRY=", 0) != 0)
            environment.push_back(text);
    }
    environment.push_back("ZELMON_REGISTRY=" + registry.string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

// zelmon with the arguments, standard input and output as pipes (or
// /dev/null and a file when `piped` is false).
struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;

    Child(std::vector<std::string> argv, std::vector<std::string> environment, const stdfs::path& errors, bool piped)
    {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (piped) {
            // O_CLOEXEC keeps every pipe end out of the child except the two duplicated onto its
            // standard input and output, which dup2 leaves without the flag.
            if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
                throw std::runtime_error("pipe");
            posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
            posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        // Standard error always goes to the errors file, appended to and created with owner-only
        // access, so several children can share one file.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // The pointer arrays are temporaries that live until the end of this statement, which
        // covers the posix_spawn call that reads them.
        const int spawned = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(),
                                          Pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent keeps only its own ends; with the child's ends closed here, closing input
        // gives the child end of input, and the child's exit ends output.
        if (piped) {
            ::close(toChild[0]);
            ::close(fromChild[1]);
            input = toChild[1];
            output = fromChild[0];
        }
        if (spawned != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Child()
    {
        if (input >= 0)
            ::close(input);
        if (output >= 0)
            ::close(output);
        // A child still running (its pid not yet reset by Wait) is killed and reaped; the pipes
        // are closed first.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
    }
    int Wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

class Soak {
public:
    // The folder is named after this process's id; m_folder is declared before m_environment, so
    // it is set before Environment reads it.
    Soak()
        : m_folder(stdfs::temp_directory_path() / ("zel-soak-" + std::to_string(::getpid()))),
          m_environment(Environment(m_folder / "registry.db"))
    {
        // remove_all clears whatever an earlier soak with the same process id left; all settings
        // are then written, each by its own zelmon reg set, before the bridge starts.
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder / "history");
        Set("Platform\\Drives", "C", (stdfs::path(ZEL_EXAMPLES_DIR) / "cmm").string());
        Set("ZelStation", "HistoryDirectory", (m_folder / "history").string());
        Set("ZelStation", "HistoryMaxParts", "20");
        Set(kMonitorKey, "Name", "FL-200");
        ReadScenario();
        m_bridge = std::make_unique<Child>(std::vector<std::string>{Zelmon(), "host"}, m_environment,
                                           m_folder / "bridge.err", true);
    }
    ~Soak()
    {
        // The bridge is killed and reaped before its folder, which holds its error file and
        // settings store, is removed.
        m_bridge.reset();
        stdfs::remove_all(m_folder);
    }

    void Initialize()
    {
        // The object is created first, then its Initialize member is called with the monitor key
        // and the machine, user and language settings; CallOf always addresses object 1.
        Request({{"method", "create"}, {"params", {{"progId", "ZELMonitor.Monitor"}}}});
        Request(CallOf("Initialize", {kMonitorKey,
                                      {{"machineKey", "CMM1"},
                                       {"userKey", "Users\\Operator"},
                                       {"language", 1033},
                                       {"commonDataProcess", 0},
                                       {"commonDataHandle", 0}}}));
    }

    void Run()
    {
        Request(CallOf("ProcessEvent", {2, {0, nullptr, "C:\\Programs\\FL200\\FL200.INI"}}));
        for (int i = 0; i < kReportsPerRun; ++i) {
            // The reports cycle through the scenario: with 8 of them, a run sends reports 0 to 7,
            // 0 to 7, then 0 to 3.
            Request({{"method", "report"}, {"params", m_reports[static_cast<size_t>(i) % m_reports.size()]}});
            Request(CallOf("ProcessEvent", {11, {"RP"}}));
        }
        Request(CallOf("ProcessEvent", {2, {1}}));
    }

    // The bridge's resident memory in MB, from /proc.
    double ResidentMB() const
    {
        // VmRSS is given in kB, so the number after the 6-character "VmRSS:" is divided by 1024;
        // the result is 0 when no such line is read, as when the process is gone.
        std::ifstream status("/proc/" + std::to_string(m_bridge->pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }
    double OpenDescriptors() const
    {
        const stdfs::path fds = "/proc/" + std::to_string(m_bridge->pid) + "/fd";
        return static_cast<double>(std::distance(stdfs::directory_iterator(fds), stdfs::directory_iterator()));
    }
    // Snapshot files the history folder keeps (one per kept record).
    double KeptSnapshots() const
    {
        double count = 0;
        for (const auto& entry : stdfs::directory_iterator(m_folder / "history")) {
            const std::string name = entry.path().filename().string();
            if (name != "History.log" && name != "History.lck")
                ++count;
        }
        return count;
    }
    double Outcomes() const { return static_cast<double>(m_outcomes); }

    void End()
    {
        ::close(m_bridge->input);
        // Set to -1 so that the Child destructor does not close it again; the bridge then sees end
        // of input, and whatever it still writes is read and dropped until its output ends.
        m_bridge->input = -1;
        while (ReadLine()) {
        }
        if (m_bridge->Wait() != 0)
            throw std::runtime_error("the bridge failed");
    }

private:
    void Set(const std::string& key, const std::string& name, const std::string& value)
    {
        Child reg({Zelmon(), "reg", "set", key, name, value}, m_environment, m_folder / "reg.err", false);
        if (reg.Wait() != 0)
            throw std::runtime_error("zelmon reg set " + key + " failed");
    }

    void ReadScenario()
    {
        std::ifstream lines(stdfs::path(ZEL_EXAMPLES_DIR) / "scenarios" / "FL200-run.jsonl");
        for (std::string line; std::getline(lines, line);) {
            const json event = json::parse(line);
            if (event.at("event") == "report")
                m_reports.push_back(event);
        }
        if (m_reports.empty())
            throw std::runtime_error("no reports in the flange scenario");
    }

    static json CallOf(const std::string& member, json args)
    {
        return {{"method", "call"}, {"params", {{"object", 1}, {"member", member}, {"args", std::move(args)}}}};
    }

    json Request(json request)
    {
        // Ids count up from 1, one per request, so a reply is matched to the request that is
        // waiting for it.
        const int id = ++m_lastId;
        request["jsonrpc"] = "2.0";
        request["id"] = id;
        const std::string line = request.dump() + "\n";
        // write may take only part of the line, so the loop goes on from where the last write
        // stopped; 0 or an error means the bridge is gone.
        for (size_t written = 0; written < line.size();) {
            const ssize_t count = ::write(m_bridge->input, line.data() + written, line.size() - written);
            if (count <= 0)
                throw std::runtime_error("the bridge went");
            written += static_cast<size_t>(count);
        }
        while (std::optional<std::string> text = ReadLine()) {
            json message = json::parse(*text);
            if (message.contains("error"))
                throw std::runtime_error("the bridge answered " + *text);
            if (message.value("id", json()) == id)
                return message;
            // A run outcome: event 2 with 9 (OK), 10 (warning) or 11 (out of tolerance).
            if (message.value("method", "") == "MonitorEventPost" && message["params"].value("id", 0) == 2)
                ++m_outcomes;
        }
        throw std::runtime_error("the bridge ended before it answered");
    }

    std::optional<std::string> ReadLine()
    {
        while (true) {
            // One line per call: a complete line already buffered is returned first, otherwise
            // more is read; a last line without a newline at the end of output is never returned.
            const size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            char buffer[65536];
            const ssize_t count = ::read(m_bridge->output, buffer, sizeof buffer);
            if (count <= 0)
                return std::nullopt;
            m_pending.append(buffer, static_cast<size_t>(count));
        }
    }

    stdfs::path m_folder;
    std::vector<std::string> m_environment;
    std::vector<json> m_reports;
    std::unique_ptr<Child> m_bridge;
    std::string m_pending;
    int m_lastId = 0;
    int64_t m_outcomes = 0;
};

int Runs()
{
    const char* runs = std::getenv("ZEL_SOAK_RUNS");
    // An unset variable gives 10,000 runs; a set one gives at least 1,001, so a text that atoi
    // reads as 0 gives 1,001 too.
    return runs ? std::max(std::atoi(runs), kFirstMeasure + 1) : 10000;
}

void BM_BridgeSoak(benchmark::State& state)
{
    const int runs = Runs();
    for (auto _ : state) {
        Soak soak;
        soak.Initialize();
        double rssFirst = 0;
        double fdsFirst = 0;
        // The clock starts after the bridge and its object are set up, so runs_per_s covers only
        // the runs.
        const auto started = std::chrono::steady_clock::now();
        for (int run = 1; run <= runs; ++run) {
            soak.Run();
            if (run == kFirstMeasure) {
                rssFirst = soak.ResidentMB();
                fdsFirst = soak.OpenDescriptors();
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        const double rssLast = soak.ResidentMB();
        state.counters["runs"] = runs;
        state.counters["runs_per_s"] = runs / took.count();
        state.counters["rss_MB_at_1000"] = rssFirst;
        state.counters["rss_MB_at_end"] = rssLast;
        // For example, 50 MB at run 1,000 and 59 MB after 10,000 runs give 9 × 1000 / 9000 = 1 MB
        // per 1,000 runs.
        state.counters["growth_MB_per_1000"] = (rssLast - rssFirst) * 1000.0 / (runs - kFirstMeasure);
        state.counters["fds_at_1000"] = fdsFirst;
        state.counters["fds_at_end"] = soak.OpenDescriptors();
        state.counters["run_outcomes"] = soak.Outcomes();
        state.counters["snapshots_kept"] = soak.KeptSnapshots();
        // End comes after the counters, since ResidentMB and OpenDescriptors read the running
        // bridge's /proc entries.
        soak.End();
    }
}
// One iteration only: a single soak is the whole measurement, timed by wall clock and reported in
// seconds.
BENCHMARK(BM_BridgeSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

#include "HistoryFuzzing.h"

#include "history/HistoryErrorSink.h"
#include "history/ZELHistory.h"
#include "platform/Diagnostics.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zelfuzz {

namespace {

// The folder always exists, so the history has nothing to signal; a call
// means it took a readable folder for a missing one.
class UnexpectedSignal : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t, const std::string&, const std::string&) override { __builtin_trap(); }
};

// Opens the folder as the monitor does; false when its file did not load.
// What the file warns of is dropped.
bool Open(zel::ZELHistory& history, const std::string& directory)
{
    UnexpectedSignal sink;
    zel::CollectedDiagnostics dropped;
    int16_t maximum = 20;
    const bool loaded = history.Initialize(sink, directory, "fuzz", maximum, dropped);
    if (!loaded && !history.LoadError())
        __builtin_trap();  // refused without a reason
    return loaded;
}

} // namespace

HistoryFuzzFolder::HistoryFuzzFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zelfuzz-history-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a private folder for the history fuzzing");
    m_directory = pattern;
}

HistoryFuzzFolder::~HistoryFuzzFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

void HistoryFuzzFolder::writeHistoryLog(std::string_view bytes) const
{
    std::ofstream out(std::filesystem::path(m_directory) / "History.log", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write History.log into " + m_directory);
}

void HistoryFuzzFolder::Read(std::string_view historyLog) const
{
    writeHistoryLog(historyLog);
    zel::ZELHistory history;
    if (!Open(history, m_directory))
        return;

    // What a save writes must load again with every record. The first save
    // may still change a value (the format trims blanks around values and
    // writes a line break as a space); from then on the file is stable.
    const std::string saved = history.HistoryBytes();
    writeHistoryLog(saved);
    zel::ZELHistory reloaded;
    if (!Open(reloaded, m_directory) || reloaded.HistoryLogs().Count() != history.HistoryLogs().Count())
        __builtin_trap();
    const std::string savedAgain = reloaded.HistoryBytes();
    writeHistoryLog(savedAgain);
    zel::ZELHistory again;
    if (!Open(again, m_directory) || again.HistoryBytes() != savedAgain)
        __builtin_trap();
}

} // namespace zelfuzz

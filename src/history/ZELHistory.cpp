/*
 * Opens one history folder and passes its saving on. Initialize resets the object, checks the
 * trimmed directory, settles the record maximum and reads History.log without the lock. SaveToFile
 * builds a fresh HistoryFiling over the records on every call.
 */
#include "history/ZELHistory.h"

#include "history/HistoryErrorSink.h"
#include "history/HistoryFile.h"
#include "history/HistoryFiling.h"
#include "history/HistorySupport.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/TextUtil.h"

namespace zel {

namespace {
constexpr const char* kSource = "History.Initialize";
} // namespace

bool ZELHistory::Initialize(HistoryErrorSink& objMonitor, const std::string& sDirectory, const std::string& sTitle,
                            int16_t& nMaximum, Diagnostics& diagnostics)
{
    m_loadError.reset();
    // Reset before the directory check, so a folder that fails to open shows no records from an
    // earlier one.
    m_logs = ZELHistoryLogCollection();  // a folder opened again starts from its file
    m_directory = TrimSpaces(sDirectory);
    if (m_directory.empty() || !fs::DirectoryExists(m_directory)) {
        detail::SignalHistoryError(objMonitor, res::kHistoryFolderMissing, {m_directory});
        return false;
    }
    m_title = TrimSpaces(sTitle);
    // nMaximum is a reference: a caller passing 0 or -5 gets 20 back.
    if (nMaximum <= 0)
        nMaximum = kDefaultMaxParts;
    m_logs.Initialize(nMaximum, m_directory);
    m_historyFile = detail::HistoryFilePath(m_directory);
    try {
        // A folder with no History.log yet is new and empty, and counts as opened.
        if (fs::FileExists(m_historyFile))
            detail::ReadHistory(fs::ReadFile(m_historyFile, fs::kLargestHistoryLog), m_historyFile, m_logs,
                                diagnostics);
        return true;
    } catch (const Error& error) {
        m_loadError = error;
    } catch (const std::exception& error) {
        // Any other exception is kept as a block-syntax error carrying its message.
        m_loadError = Error(err::kBlockSyntax, kSource, error.what());
    }
    return false;
}

std::string ZELHistory::HistoryBytes() const
{
    return detail::HistoryBytes(m_logs);
}

bool ZELHistory::SaveToFile(Diagnostics& diagnostics)
{
    return detail::HistoryFiling(m_logs, diagnostics).Save();
}

void ZELHistory::Terminate() noexcept
{
    try {
        m_logs.Terminate();
    } catch (...) {
        // teardown ignores every error
    }
}

} // namespace zel

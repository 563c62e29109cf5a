/*
 * Opens a history folder from the command line: a relative path is made absolute against the
 * working directory before ZELHistory::Initialize sees it, and every problem, whether through the
 * sink, the diagnostics or the load error, ends up on standard error.
 */
#include "HistoryFolder.h"

#include "CommandSupport.h"

#include "history/ZELHistory.h"
#include "platform/Error.h"

#include <filesystem>
#include <iostream>

namespace zelmon {

void StderrSink::SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg)
{
    std::cerr << zel::Error(nError, sSource, sMsg).Report() << "\n";
}

std::string AbsoluteFolder(const std::string& directory)
{
    const bool hostAbsolute = (directory.size() >= 2 && directory[1] == ':') || directory.starts_with('/') ||
                              directory.starts_with('\\');
    if (hostAbsolute || directory.empty())
        return directory;
    auto path = (std::filesystem::current_path() / directory).lexically_normal().string();
    // lexically_normal keeps a trailing separator ("hist/" in /home/u gives /home/u/hist/), which
    // is dropped here; the size check keeps a bare root "/" as it is.
    if (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

bool OpenFolder(zel::ZELHistory& folder, zel::HistoryErrorSink& sink, const std::string& directory,
                int16_t maximum)
{
    PrintedDiagnostics diagnostics(std::cerr);
    if (folder.Initialize(sink, AbsoluteFolder(directory), "", maximum, diagnostics))
        return true;
    if (folder.LoadError())
        std::cerr << folder.LoadError()->Report() << "\n";
    return false;
}

} // namespace zelmon

// The history folders named in the settings below "ZelStation": the primary
// folder first, then the further folders of "ZelStation\Historys" in their
// order, each directory once. Built once when the monitor starts.
#pragma once

#include "history/ZELHistory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class HistoryErrorSink;

class ZELHistoryCollection {
public:
    // Builds the folders from the settings. Returns true when the history is
    // in use (a primary folder that could be opened). Folders that cannot be
    // used are reported through objMonitor as the folders say, what their
    // files warn of to diagnostics; a settings error ends the building and
    // returns false without a report.
    bool Initialize(HistoryErrorSink& objMonitor, Diagnostics& diagnostics);

    int32_t Count() const { return static_cast<int32_t>(m_folders.size()); }
    // 1-based, position 1 the primary folder; throws zel::Error 9 outside 1..Count.
    std::shared_ptr<ZELHistory> Item(int32_t nIndex) const;

    // The first folder whose Directory equals sDirectory (when not empty) and
    // whose Title equals sTitle (when not empty), exact and case-sensitive;
    // nullptr when none matches.
    std::shared_ptr<ZELHistory> FindHistory(const std::string& sDirectory, const std::string& sTitle) const;

private:
    bool addFolders(HistoryErrorSink& objMonitor, Diagnostics& diagnostics);

    std::vector<std::shared_ptr<ZELHistory>> m_folders;
};

} // namespace zel

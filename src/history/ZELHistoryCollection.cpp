/*
 * Builds the list of history folders from the station settings: first the primary folder from the
 * "HistoryDirectory", "HistoryTitle" and "HistoryMaxParts" values, then the numbered entries of
 * the "ZelStation\Historys" key, all sharing the primary's maximum. Initialize empties the list
 * and turns any exception raised while reading settings into false. Item gives 1-based access, and
 * FindHistory is the search that also keeps a directory from being added twice.
 */
#include "history/ZELHistoryCollection.h"

#include "document/TextConversions.h"
#include "history/HistorySupport.h"
#include "platform/Error.h"
#include "platform/RegEntry.h"
#include "platform/modUtilities.h"

#include <algorithm>

namespace zel {

bool ZELHistoryCollection::Initialize(HistoryErrorSink& objMonitor, Diagnostics& diagnostics)
{
    // Emptying first makes a second call rebuild the list instead of appending to it.
    m_folders.clear();
    try {
        return addFolders(objMonitor, diagnostics);
    } catch (...) {
        // A settings key that cannot be opened, or a list without a numeric
        // count: the history is not in use.
        return false;
    }
}

bool ZELHistoryCollection::addFolders(HistoryErrorSink& objMonitor, Diagnostics& diagnostics)
{
    RegEntry station;
    station.OpenKey(kStationKey);
    const std::string directory = station.GetString("HistoryDirectory");
    const std::string title = station.GetString("HistoryTitle");
    int16_t maximum = GetIntegerField(station.GetString("HistoryMaxParts"), 0, kDefaultMaxParts);
    // An empty directory or a maximum of 0 both mean the history is off, and nothing is reported.
    if (directory.empty() || maximum == 0)
        return false;

    auto primary = std::make_shared<ZELHistory>();
    // Only the primary folder's failure is reported and ends the building; a further folder that
    // fails to initialize is skipped without a report.
    if (!primary->Initialize(objMonitor, directory, title, maximum, diagnostics)) {
        detail::SignalHistoryError(objMonitor, res::kHistoryUnusable);
        return false;
    }
    m_folders.push_back(std::move(primary));

    if (!station.TestKey("ZelStation\\Historys"))
        return true;
    RegEntry list;
    list.OpenKey("ZelStation\\Historys");
    const int16_t count = TextToInt16(list.GetString("NumberOfHistorys"));
    // The loop stops at the first empty Directory<i>, so with a count of 3 and Directory2 empty
    // only Directory1 is added; a count of 0 or less adds nothing.
    for (int32_t i = 1; i <= count; ++i) {
        const std::string further = list.GetString("Directory" + std::to_string(i));
        if (further.empty())
            break;
        auto folder = std::make_shared<ZELHistory>();
        // With an empty title FindHistory matches any folder of that directory, the primary
        // included, so a repeated directory is dropped after it was initialized.
        if (folder->Initialize(objMonitor, further, list.GetString("Title" + std::to_string(i)), maximum,
                               diagnostics) &&
            !FindHistory(folder->Directory(), ""))
            m_folders.push_back(std::move(folder));
    }
    return true;
}

std::shared_ptr<ZELHistory> ZELHistoryCollection::Item(int32_t nIndex) const
{
    if (nIndex < 1 || nIndex > Count())
        throw PositionOutOfRange("ZELHistoryCollection.Item", "folder", nIndex, Count());
    return m_folders[static_cast<size_t>(nIndex - 1)];
}

std::shared_ptr<ZELHistory> ZELHistoryCollection::FindHistory(const std::string& sDirectory,
                                                              const std::string& sTitle) const
{
    const auto match = std::find_if(m_folders.begin(), m_folders.end(), [&](const auto& folder) {
        // With both arguments empty the first folder matches; on an empty list the result is
        // nullptr.
        return (sDirectory.empty() || folder->Directory() == sDirectory) &&
               (sTitle.empty() || folder->Title() == sTitle);
    });
    return match == m_folders.end() ? nullptr : *match;
}

} // namespace zel

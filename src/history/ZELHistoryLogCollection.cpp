#include "history/ZELHistoryLogCollection.h"

#include "history/HistoryFiling.h"
#include "history/HistorySupport.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

namespace zel {

void ZELHistoryLogCollection::Initialize(int16_t nMaximum, std::string sDirectory)
{
    m_maximum = std::max<int16_t>(nMaximum, 1);
    m_directory = std::move(sDirectory);
    m_lastFiling = Filing::None;
}

std::shared_ptr<ZELHistoryLog> ZELHistoryLogCollection::Item(int32_t nIndex) const
{
    if (nIndex < 1 || nIndex > Count())
        throw PositionOutOfRange("ZELHistoryLogCollection.Item", "record", nIndex, Count());
    return m_records[static_cast<size_t>(nIndex - 1)];
}

void ZELHistoryLogCollection::AddFromFile(BlockParser& objParser, Diagnostics& diagnostics)
{
    auto record = std::make_shared<ZELHistoryLog>(m_directory);
    record->Initialize();
    record->LoadFromFile(objParser, diagnostics);
    insertByTimestamp(std::move(record), false);
}

void ZELHistoryLogCollection::insertByTimestamp(std::shared_ptr<ZELHistoryLog> record, bool bBeforeEqualTimes)
{
    // The list is sorted newest first, so both positions are binary searches.
    // Reading a file places each record after those of the same time, which
    // keeps the file's order; a file written newest first only appends.
    const auto newer = [](const auto& existing, double time) { return existing->Timestamp() > time; };
    const auto notOlder = [](double time, const auto& existing) { return existing->Timestamp() < time; };
    const double time = record->Timestamp();
    const auto position = bBeforeEqualTimes ? std::lower_bound(m_records.begin(), m_records.end(), time, newer)
                                            : std::upper_bound(m_records.begin(), m_records.end(), time, notOlder);
    m_records.insert(position, std::move(record));
}

int16_t ZELHistoryLogCollection::lowestFreeID(const ZELHistoryLog& record) const
{
    // Neither another record's ID nor its snapshot's name may be taken: a
    // record whose FILE does not match its ID (written by hand, or by an
    // older program) must not have its snapshot overwritten.
    std::unordered_set<int16_t> usedIDs;
    std::unordered_set<std::string> usedNames;
    for (const auto& other : m_records) {
        if (other.get() == &record)
            continue;
        usedIDs.insert(other->ID());
        usedNames.insert(detail::SnapshotName(other->Filename()));
    }
    for (int32_t candidate = 1; candidate <= std::numeric_limits<int16_t>::max(); ++candidate) {
        const auto id = static_cast<int16_t>(candidate);
        if (!usedIDs.count(id) && !usedNames.count(detail::SnapshotName(ZELHistoryLog::SnapshotPath(m_directory, id))))
            return id;
    }
    throw Error(err::kOverflow, "ZELHistoryLogCollection.Append", "No free record number is left in " + m_directory);
}

bool ZELHistoryLogCollection::place(const std::shared_ptr<ZELHistoryLog>& record, Placement where,
                                    std::vector<std::shared_ptr<ZELHistoryLog>>& dropped)
{
    if (where == Placement::Newest)
        m_records.insert(m_records.begin(), record);
    else
        insertByTimestamp(record, true);
    // The same records go as when room is made first: the oldest, from the
    // position of the maximum on (a lowered maximum drops several).
    while (Count() > m_maximum) {
        const auto oldest = m_records.back();
        m_records.pop_back();
        if (oldest == record)
            return false;
        dropped.push_back(oldest);
    }
    record->FileAs(lowestFreeID(*record), m_directory);
    return true;
}

std::shared_ptr<ZELHistoryLog> ZELHistoryLogCollection::Append(SlideShow& objShow, const std::string& sStatus,
                                                              int16_t nTolerance, Diagnostics& diagnostics)
{
    return detail::HistoryFiling(*this, diagnostics).FileRun(objShow, sStatus, nTolerance);
}

void ZELHistoryLogCollection::Terminate()
{
    m_records.clear();
    m_lastFiling = Filing::None;
}

} // namespace zel

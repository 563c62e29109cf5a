#include "history/ZELHistoryLogCollection.h"

#include "platform/Error.h"

#include <algorithm>
#include <vector>

namespace zel {

void ZELHistoryLogCollection::Initialize(int16_t nMaximum, std::string sDirectory)
{
    m_maximum = std::max<int16_t>(nMaximum, 1);
    m_directory = std::move(sDirectory);
}

std::shared_ptr<ZELHistoryLog> ZELHistoryLogCollection::Item(int32_t nIndex) const
{
    if (nIndex < 1 || nIndex > Count())
        throw PositionOutOfRange("ZELHistoryLogCollection.Item", "record", nIndex, Count());
    return m_records[static_cast<size_t>(nIndex - 1)];
}

void ZELHistoryLogCollection::AddFromFile(BlockParser& objParser)
{
    auto record = std::make_shared<ZELHistoryLog>(m_directory);
    record->Initialize();
    record->LoadFromFile(objParser);
    // Records only ever arrive here while the file is read, so the list is
    // sorted newest first: the first record earlier than the new one is its
    // upper bound (after every record of the same time). A file written
    // newest first therefore appends at the end without a scan.
    const auto later = std::upper_bound(m_records.begin(), m_records.end(), record->Timestamp(),
                                        [](double time, const auto& existing) { return existing->Timestamp() < time; });
    m_records.insert(later, std::move(record));
}

int16_t ZELHistoryLogCollection::lowestFreeID() const
{
    // At most maximum - 1 records remain, so one of 1..maximum is free.
    std::vector<bool> used(static_cast<size_t>(m_maximum) + 2, false);
    for (const auto& record : m_records)
        if (record->ID() >= 1 && record->ID() <= m_maximum + 1)
            used[static_cast<size_t>(record->ID())] = true;
    int32_t id = 1;
    while (used[static_cast<size_t>(id)])
        ++id;
    return static_cast<int16_t>(id);
}

std::shared_ptr<ZELHistoryLog> ZELHistoryLogCollection::Append(SlideShow& objShow, const std::string& sStatus,
                                                              int16_t nTolerance)
{
    while (Count() >= m_maximum) {
        const auto oldest = m_records.begin() + (m_maximum - 1);
        const auto removed = *oldest;
        m_records.erase(oldest);
        removed->Destroy();
    }
    auto record = std::make_shared<ZELHistoryLog>(m_directory);
    record->Record(lowestFreeID(), m_directory, objShow, sStatus, nTolerance);
    m_records.insert(m_records.begin(), record);
    return record;
}

void ZELHistoryLogCollection::Terminate()
{
    m_records.clear();
}

} // namespace zel

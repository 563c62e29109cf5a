// The records of one history folder, newest first. Enforces the folder's
// retention limit, chooses the ID (and so the snapshot name) of a new record,
// and keeps the order of a history file read back.
// Records are shared so that a record on display outlives its removal.
#pragma once

#include "history/ZELHistoryLog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class BlockParser;
class SlideShow;

class ZELHistoryLogCollection {
public:
    // Called once before anything else; a maximum below 1 counts as 1.
    void Initialize(int16_t nMaximum, std::string sDirectory);

    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    // 1-based; throws zel::Error 9 outside 1..Count.
    std::shared_ptr<ZELHistoryLog> Item(int32_t nIndex) const;

    // Reads a Log block (the parser just returned its BLOCK line) into a new
    // record and inserts it by timestamp, after records with the same time.
    // The record's errors pass through; nothing is inserted then.
    void AddFromFile(BlockParser& objParser);

    // Files a new run: drops the oldest records (deleting their snapshots)
    // until there is room, then records the run under the lowest free ID at
    // position 1.
    std::shared_ptr<ZELHistoryLog> Append(SlideShow& objShow, const std::string& sStatus, int16_t nTolerance);

    // Releases every record; no file is touched.
    void Terminate();

    int16_t Maximum() const { return m_maximum; }
    const std::string& Directory() const { return m_directory; }

private:
    int16_t lowestFreeID() const;

    int16_t m_maximum = 1;
    std::string m_directory;
    std::vector<std::shared_ptr<ZELHistoryLog>> m_records;
};

} // namespace zel

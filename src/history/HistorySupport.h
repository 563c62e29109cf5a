// Helpers the history classes share: the numbers of their resource strings
// and how a folder's trouble reaches the monitor besides raising an error
// (its SignalError).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zel {

class HistoryErrorSink;

// Records per folder when HistoryMaxParts is missing, not a number or negative.
constexpr int16_t kDefaultMaxParts = 20;

namespace res {
constexpr int32_t kValueLevelTitle = 30089;
constexpr int32_t kHistoryFolderMissing = 30140;  // %0% folder
constexpr int32_t kHistoryUnusable = 30141;
constexpr int32_t kHistorySource = 30142;
} // namespace res

namespace detail {

// Error 5000 with the history's source text (30142) and resource string
// nMessage, its %0%... filled with args.
void SignalHistoryError(HistoryErrorSink& objMonitor, int32_t nMessage,
                        std::initializer_list<std::string> args = {}) noexcept;

// A snapshot file's name without its folder, in ASCII upper case: two records
// whose names agree may share one file (on a share that ignores letter case,
// or with the folder spelled another way), so neither takes nor deletes it.
std::string SnapshotName(std::string_view sFile);

} // namespace detail
} // namespace zel

// Helpers the history classes share: the numbers of their resource strings
// and how a folder's trouble reaches the monitor besides raising an error
// (its SignalError).
#pragma once

#include <cstdint>

namespace zel {

class HistoryErrorSink;

// Records per folder when HistoryMaxParts is missing, not a number or negative.
constexpr int16_t kDefaultMaxParts = 20;

namespace res {
constexpr int32_t kValueLevelTitle = 30089;
constexpr int32_t kHistoryFolderMissing = 30140;
constexpr int32_t kHistoryUnusable = 30141;
constexpr int32_t kHistorySource = 30142;
} // namespace res

namespace detail {

// Error 5000 with the history's source text (30142) and resource string nMessage.
void SignalHistoryError(HistoryErrorSink& objMonitor, int32_t nMessage) noexcept;

} // namespace detail
} // namespace zel

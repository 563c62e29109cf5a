// Helpers the history classes share: the numbers of their resource strings
// and the two ways they report trouble besides raising an error (the
// monitor's SignalError, the file error box).
#pragma once

#include <cstdint>
#include <string>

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

// The box of a file that cannot be written: description, CR LF, path.
void ShowFileError(const std::string& description, const std::string& source, const std::string& path) noexcept;

} // namespace detail
} // namespace zel

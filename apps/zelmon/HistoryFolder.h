// A history folder opened from the command line as the monitor opens it: a
// folder given relative to the working directory made absolute, and the
// problems the monitor would post to its host printed on standard error.
#pragma once

#include "history/HistoryErrorSink.h"

#include <cstdint>
#include <string>

namespace zel {
class ZELHistory;
}

namespace zelmon {

// Prints each folder problem as "Error N at SOURCE: TEXT".
class StderrSink : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg) override;
};

// The folder made absolute, so that the snapshot paths filed in History.log
// stay valid wherever it is read. Host paths (a drive "X:" or a leading
// separator) are kept as they are.
std::string AbsoluteFolder(const std::string& directory);

// Opens the folder; on failure prints why and returns false. The folder
// reports to `sink` for as long as it is open; what its file warns of is
// printed on standard error.
bool OpenFolder(zel::ZELHistory& folder, zel::HistoryErrorSink& sink, const std::string& directory,
                int16_t maximum);

} // namespace zelmon

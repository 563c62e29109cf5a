// Where the history reports a folder that cannot be used. The monitor
// component implements it (posting the error to the host); the command line
// prints to standard error; tests record the calls.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class HistoryErrorSink {
public:
    virtual ~HistoryErrorSink() = default;
    // An exception thrown here is ignored: a failing report never stops the
    // other folders from loading.
    virtual void SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg) = 0;
};

} // namespace zel

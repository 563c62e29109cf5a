#include "history/HistorySupport.h"

#include "history/HistoryErrorSink.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

namespace zel::detail {

void SignalHistoryError(HistoryErrorSink& objMonitor, int32_t nMessage) noexcept
{
    try {
        objMonitor.SignalError(err::kBlockSyntax, GetResString(res::kHistorySource), GetResString(nMessage));
    } catch (...) {
        // the report is a courtesy: the folder is left out whether it arrives or not
    }
}

} // namespace zel::detail

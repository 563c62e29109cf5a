#include "history/HistorySupport.h"

#include "history/HistoryErrorSink.h"
#include "platform/ErrorNumbers.h"
#include "platform/MessageBox.h"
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

void ShowFileError(const std::string& description, const std::string& source, const std::string& path) noexcept
{
    try {
        ShowMessageBox(description + "\r\n" + path, "Error at " + source, MessageBoxIcon::Information,
                       MessageBoxButtons::Ok);
    } catch (...) {
        // a failing box must not turn a failed save into a crash
    }
}

} // namespace zel::detail

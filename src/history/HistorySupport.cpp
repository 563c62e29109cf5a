#include "history/HistorySupport.h"

#include "document/CodePageText.h"
#include "history/HistoryErrorSink.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

namespace zel::detail {

std::string SnapshotName(std::string_view sFile)
{
    const auto slash = sFile.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? sFile : sFile.substr(slash + 1));
    for (char& c : name)
        c = AsciiUpper(c);
    return name;
}

void SignalHistoryError(HistoryErrorSink& objMonitor, int32_t nMessage, std::initializer_list<std::string> args) noexcept
{
    try {
        objMonitor.SignalError(err::kBlockSyntax, GetResString(res::kHistorySource), FormatResString(nMessage, args));
    } catch (...) {
        // the report is a courtesy: the folder is left out whether it arrives or not
    }
}

} // namespace zel::detail

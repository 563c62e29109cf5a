// What the controller needs of the component that owns it: the host
// context, hiding the display, the host's shell, the window rectangle when
// the window unloads, and the error report the history folders use.
#pragma once

#include "history/HistoryErrorSink.h"

#include <cstdint>

namespace zel {

class HostContext;

class MonitorOwner : public HistoryErrorSink {
public:
    // Null once the context is released.
    virtual HostContext* Context() const = 0;
    virtual void HideDisplay(bool bSaveVisible) = 0;
    virtual void ShowShell() = 0;
    virtual void FormClosing(int16_t nLeft, int16_t nTop, int16_t nWidth, int16_t nHeight) = 0;
};

} // namespace zel

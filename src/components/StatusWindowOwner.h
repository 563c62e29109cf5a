// What the status window needs of the component that owns it: its two
// commands, hiding instead of closing, and the window's rectangle when it
// unloads. The window knows its component only through this.
#pragma once

#include <cstdint>

namespace zel {

class StatusWindowOwner {
public:
    virtual ~StatusWindowOwner() = default;

    // cmdAbort and cmdClear; a failure reaches the window, which shows it.
    virtual void AbortPart() = 0;
    virtual void ClearErrors() = 0;
    // The user closed the window: it is hidden, Visible stays as stored.
    virtual void HideDisplay(bool bSaveVisible) = 0;
    // The window unloads, at this rectangle (twips).
    virtual void FormClosing(int16_t nLeft, int16_t nTop, int16_t nWidth, int16_t nHeight) = 0;
};

} // namespace zel

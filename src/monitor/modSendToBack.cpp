#include "modSendToBack.h"

#include "modSendToBackX11.h"

#include <QWidget>

namespace zel {

void SendToBottom(QWidget& window)
{
    // Called from a click handler: nothing may escape, not even an allocation failure.
    try {
        if (!detail::SendToBottomOnX11(window))
            window.window()->lower();
    } catch (...) {
    }
}

} // namespace zel

// Shows what the core reports as the message boxes the operator knows: a
// warning without an icon, a file error with the information icon, a failure
// with the exclamation icon, each with an OK button, through the process's
// message-box service. The window layers hand it to the core they call.
#pragma once

#include "platform/Diagnostics.h"
#include "platform/MessageBox.h"

namespace zel {

class DiagnosticBoxes final : public Diagnostics {
public:
    // Shows the box and waits for its answer; what the service throws passes.
    void Report(const Diagnostic& diagnostic) override;

    // The box a diagnostic is shown as.
    static MessageBoxRequest Box(const Diagnostic& diagnostic);
};

} // namespace zel

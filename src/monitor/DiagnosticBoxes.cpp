/*
 * Maps each diagnostic kind to a message-box icon and shows the diagnostic's text and title with
 * an OK button. Report builds its request through Box, so Box shows what a diagnostic becomes
 * without opening anything.
 */
#include "monitor/DiagnosticBoxes.h"

namespace zel {

namespace {

MessageBoxIcon IconOf(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::Warning: return MessageBoxIcon::None;
    case DiagnosticKind::FileError: return MessageBoxIcon::Information;
    case DiagnosticKind::Failure: return MessageBoxIcon::Exclamation;
    }
    // Reached only by a kind value outside the three cases, for example one cast from an integer;
    // such a value gets no icon.
    return MessageBoxIcon::None;
}

} // namespace

void DiagnosticBoxes::Report(const Diagnostic& diagnostic)
{
    MessageBoxRequest box = Box(diagnostic);
    ShowMessageBox(std::move(box.text), std::move(box.title), box.icon, box.buttons);
}

MessageBoxRequest DiagnosticBoxes::Box(const Diagnostic& diagnostic)
{
    return {diagnostic.text, diagnostic.title, IconOf(diagnostic.kind), MessageBoxButtons::Ok};
}

} // namespace zel

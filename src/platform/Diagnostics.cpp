#include "Diagnostics.h"

#include "Error.h"

namespace zel {

void CollectedDiagnostics::HandOn(Diagnostics& to)
{
    std::vector<Diagnostic> items = std::move(m_items);
    m_items.clear();
    for (const Diagnostic& diagnostic : items)
        to.Report(diagnostic);
}

Diagnostic FailureDiagnostic(const Error& error)
{
    return {DiagnosticKind::Failure, "Error at " + error.Source(), error.Description()};
}

void ReportFailure(Diagnostics& diagnostics, const Error& error) noexcept
{
    try {
        diagnostics.Report(FailureDiagnostic(error));
    } catch (...) {
        // the report of a failure must never fail its caller
    }
}

} // namespace zel

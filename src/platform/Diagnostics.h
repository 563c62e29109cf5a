// What the core has to tell the operator about the files it reads and writes
// while the work goes on: a warning (a key it does not know) or a file
// operation that failed. The core reports each to the sink its caller passes
// and never shows anything itself; the window layers show them as message
// boxes, the command line prints them, tests and quiet readers collect them.
#pragma once

#include <string>
#include <vector>

namespace zel {

class Error;

enum class DiagnosticKind { Warning = 0, FileError = 1, Failure = 2 };

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::Warning;
    std::string title;  // a level's name, or "Error at " + the failing step
    std::string text;   // what the operator reads; lines end with CR LF
};

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    // May throw; the core lets a failing report end a read (as a failing
    // box would), but never lets it replace the error of a failed write.
    virtual void Report(const Diagnostic& diagnostic) = 0;
};

// Keeps every diagnostic, in the order reported.
class CollectedDiagnostics final : public Diagnostics {
public:
    void Report(const Diagnostic& diagnostic) override { m_items.push_back(diagnostic); }
    const std::vector<Diagnostic>& Items() const { return m_items; }
    // Reports every diagnostic kept to `to`, in order, and forgets them.
    void HandOn(Diagnostics& to);

private:
    std::vector<Diagnostic> m_items;
};

// A failure of a step the caller goes on after: titled "Error at " + the
// error's source, its description as the text.
Diagnostic FailureDiagnostic(const Error& error);
// Reports it; never fails (a failing sink is ignored).
void ReportFailure(Diagnostics& diagnostics, const Error& error) noexcept;

} // namespace zel

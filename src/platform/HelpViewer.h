// Opening a help file at a context or at its contents. The default viewer
// starts an outside program with an argument vector (never a shell): a CHM
// viewer for ".chm" files when one is installed, else the browser on the
// file's HTML pages. Tests install a recorder instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct HelpRequest {
    std::string file;                // native path
    std::optional<int32_t> context;  // nullopt: the contents
    bool operator==(const HelpRequest&) const = default;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Failures are the viewer's to report; nothing is raised to the caller.
    virtual void Open(const HelpRequest& request) = 0;
};

// Opens through the installed viewer (the outside program by default).
void OpenHelp(const HelpRequest& request);
// Installs a viewer (nullptr restores the default); returns the previous one.
HelpViewer* SetHelpViewer(HelpViewer* viewer);

// True for a compiled HTML help file: the name ends in ".chm", in any case.
bool IsChmFile(std::string_view file);

// The argument vector the default viewer runs for a request, the first CHM
// viewer on PATH for a ".chm" file: xchm at the context (--contextid), or
// kchmviewer at the context's page (-showPage, when the page is known);
// otherwise xdg-open on the context's HTML page, or on the file itself when
// it has no pages.
std::vector<std::string> HelpViewerCommand(const HelpRequest& request);

// A help file's HTML pages sit in the folder of its name without the
// extension (ENURV.chm: ENURV/), with contexts.txt naming each context's
// page ("31010<TAB>monitor.html") and index.html as the contents. The page
// of a context (the contents for nullopt); "" when there is none.
std::string HelpPage(std::string_view file, std::optional<int32_t> context);
// The folder of a help file's HTML pages (see HelpPage).
std::filesystem::path HelpPagesFolder(std::string_view file);

// Records every request; installed for its lifetime. For tests.
class RecordingHelpViewer : public HelpViewer {
public:
    RecordingHelpViewer();
    ~RecordingHelpViewer() override;
    RecordingHelpViewer(const RecordingHelpViewer&) = delete;
    RecordingHelpViewer& operator=(const RecordingHelpViewer&) = delete;

    void Open(const HelpRequest& request) override { m_requests.push_back(request); }
    const std::vector<HelpRequest>& Requests() const { return m_requests; }

private:
    HelpViewer* m_previous;
    std::vector<HelpRequest> m_requests;
};

} // namespace zel

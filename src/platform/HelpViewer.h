// Opening a help file at a context or at its contents. The default viewer
// starts an outside program with an argument vector (never a shell): a CHM
// viewer for ".chm" files when one is installed, xdg-open otherwise. Tests
// install a recorder instead.
#pragma once

#include <cstdint>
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

// The argument vector the default viewer runs for a request.
std::vector<std::string> HelpViewerCommand(const HelpRequest& request);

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

/*
 * Sends help requests to one installed viewer. By default that viewer builds an argument vector
 * with HelpViewerCommand and runs it detached. HelpViewerCommand makes the path absolute, looks up
 * the context's page in contexts.txt, and prefers xchm or kchmviewer on PATH for CHM files,
 * otherwise xdg-open. RecordingHelpViewer installs itself on construction and restores the
 * previous viewer when destroyed, so nested recorders unwind correctly only in reverse order.
 */
#include "HelpViewer.h"

#include "ResourceCatalog.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zel {

namespace {

bool OnPath(const std::string& program)
{
    // Searches each PATH folder in order for an executable of that name; empty entries are skipped
    // rather than taken as the current folder.
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Starts the program detached (a grandchild, so no zombie is left behind)
// with the arguments as they are: nothing is interpreted by a shell.
void StartDetached(const std::vector<std::string>& command)
{
    if (command.empty())
        return;
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child starts a new session, forks again and exits at once. The waitpid below reaps it,
    // and the grandchild is re-parented, so no zombie of this process stays behind.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

class ExternalHelpViewer : public HelpViewer {
public:
    void Open(const HelpRequest& request) override { StartDetached(HelpViewerCommand(request)); }
};

HelpViewer*& InstalledViewer()
{
    // Null means OpenHelp uses the built-in external viewer.
    static HelpViewer* viewer = nullptr;
    return viewer;
}

} // namespace

bool IsChmFile(std::string_view file)
{
    // A name shorter than ".chm" cannot end in it.
    if (file.size() < 4)
        return false;
    std::string extension(file.substr(file.size() - 4));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".chm";
}

std::filesystem::path HelpPagesFolder(std::string_view file)
{
    // For example, "/docs/ENURV.chm" gives "/docs/ENURV".
    return std::filesystem::path(file).replace_extension();
}

std::string HelpPage(std::string_view file, std::optional<int32_t> context)
{
    const std::filesystem::path folder = HelpPagesFolder(file);
    if (!context)
        return IsFile(folder / "index.html") ? "index.html" : "";
    // The context list has the catalogs' line format.
    const auto contexts = ResourceCatalog::Load((folder / "contexts.txt").string());
    const std::string* page = contexts ? contexts->Find(*context) : nullptr;
    return page ? *page : "";
}

std::vector<std::string> HelpViewerCommand(const HelpRequest& request)
{
    // An absolute path never reads as an option of the viewer.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(request.file, error);
    // If absolute fails, the path stays as given; either way it is normalized.
    const std::string file = (error ? std::filesystem::path(request.file) : absolute).lexically_normal().string();
    const std::string page = HelpPage(file, request.context);
    if (IsChmFile(file)) {
        if (OnPath("xchm")) {
            // xchm takes the context number itself, so it needs no page lookup.
            if (request.context)
                return {"xchm", "--contextid=" + std::to_string(*request.context), file};
            return {"xchm", file};
        }
        if (OnPath("kchmviewer")) {
            if (request.context && !page.empty())
                return {"kchmviewer", "-showPage", "/" + page, file};
            return {"kchmviewer", file};
        }
    }
    // The page is used only when its file exists. For example, context 31010 listed as
    // monitor.html opens ENURV/monitor.html; otherwise the file itself is opened.
    if (!page.empty() && IsFile(HelpPagesFolder(file) / page))
        return {"xdg-open", (HelpPagesFolder(file) / page).string()};
    return {"xdg-open", file};
}

void OpenHelp(const HelpRequest& request)
{
    static ExternalHelpViewer external;
    HelpViewer* viewer = InstalledViewer();
    (viewer ? *viewer : static_cast<HelpViewer&>(external)).Open(request);
}

HelpViewer* SetHelpViewer(HelpViewer* viewer)
{
    HelpViewer* previous = InstalledViewer();
    // A reference to the function's static, so this assignment changes what OpenHelp uses.
    InstalledViewer() = viewer;
    return previous;
}

// Installs itself in the initializer list and keeps what was installed before, for the destructor
// to put back.
RecordingHelpViewer::RecordingHelpViewer() : m_previous(SetHelpViewer(this)) {}

RecordingHelpViewer::~RecordingHelpViewer()
{
    SetHelpViewer(m_previous);
}

} // namespace zel

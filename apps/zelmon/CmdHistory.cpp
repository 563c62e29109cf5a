// zelmon history list|file|folders: the inspection history from the command
// line. Folder problems the monitor would post to its host are printed on
// standard error here.
#include "Command.h"
#include "CommandSupport.h"

#include "document/SlideShow.h"
#include "history/HistoryErrorSink.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryCollection.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"

#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

namespace zelmon {
namespace {

constexpr int32_t kResRunEndedEmpty = 30108;  // 30108..30111: ended with status 0..3

class StderrSink : public zel::HistoryErrorSink {
public:
    void SignalError(int32_t nError, const std::string& sSource, const std::string& sMsg) override
    {
        std::cerr << zel::Error(nError, sSource, sMsg).Report() << "\n";
    }
};

// A folder given relative to the working directory is made absolute, so that
// the snapshot paths filed in History.log stay valid wherever it is read.
// Host paths (a drive "X:" or a leading separator) are kept as they are.
std::string AbsoluteFolder(const std::string& directory)
{
    const bool hostAbsolute = (directory.size() >= 2 && directory[1] == ':') || directory.starts_with('/') ||
                              directory.starts_with('\\');
    if (hostAbsolute || directory.empty())
        return directory;
    auto path = (std::filesystem::current_path() / directory).lexically_normal().string();
    if (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

// Opens a folder as the monitor does; on failure prints why and returns false.
bool OpenFolder(zel::ZELHistory& folder, zel::HistoryErrorSink& sink, const std::string& directory,
                int16_t maximum)
{
    if (folder.Initialize(sink, AbsoluteFolder(directory), "", maximum))
        return true;
    if (folder.LoadError())
        std::cerr << folder.LoadError()->Report() << "\n";
    return false;
}

struct FolderOptions {
    std::string directory;
};

int List(const FolderOptions& options)
{
    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, 0))
        return 1;
    const auto& logs = folder.HistoryLogs();
    for (int32_t i = 1; i <= logs.Count(); ++i) {
        const auto record = logs.Item(i);
        std::cout << record->ID() << '\t' << zel::Regional::Current().FormatGeneralDate(record->Timestamp()) << '\t'
                  << record->Tolerance() << '\t' << record->Status() << '\t' << record->Name() << '\t'
                  << record->Filename() << '\n';
    }
    return 0;
}

struct FileOptions {
    std::string directory, show;
    std::optional<std::string> status;
    std::optional<int16_t> tolerance;
    int16_t maximum = 0;  // 0: the folder's default
};

int File(const FileOptions& options)
{
    zel::SlideShow show;
    show.Initialize();
    show.LoadFromFile(options.show);  // an unreadable show ends here with its error

    StderrSink sink;
    zel::ZELHistory folder;
    if (!OpenFolder(folder, sink, options.directory, options.maximum))
        return 1;
    const int16_t tolerance = options.tolerance.value_or(show.WorstTolerance());
    const std::string status = options.status.value_or(zel::GetResString(kResRunEndedEmpty + tolerance));
    const auto record = folder.HistoryLogs().Append(show, status, tolerance);
    const bool saved = folder.SaveToFile();
    if (!zel::fs::FileExists(record->Filename()) || !saved)
        return 1;  // the message box on standard error said why
    std::cout << "record " << record->ID() << " filed in " << folder.Directory() << "\n  snapshot: "
              << record->Filename() << "\n  history:  " << folder.HistoryFile() << "\n";
    return 0;
}

struct NoOptions {};

int Folders(const NoOptions&)
{
    StderrSink sink;
    zel::ZELHistoryCollection folders;
    if (!folders.Initialize(sink)) {
        std::cerr << "zelmon: no history folder is in use (settings key ZelStation)\n";
        return 1;
    }
    for (int32_t i = 1; i <= folders.Count(); ++i) {
        const auto folder = folders.Item(i);
        std::cout << i << '\t' << folder->Directory() << '\t' << folder->Title() << '\t'
                  << folder->HistoryLogs().Count() << '\n';
    }
    return 0;
}

} // namespace

void AddHistoryCommands(CLI::App& history)
{
    const char* const folderHelp = "the history folder (holding History.log)";
    const auto [list, listed] = AddCommand(history, "list",
                                           "list the records of a history folder, newest first: ID, timestamp, "
                                           "tolerance, status, name, snapshot file",
                                           List);
    list.add_option("DIR", listed.directory, folderHelp)->required();

    const auto [file, filed] = AddCommand(history, "file",
                                          "file a slide show (text or binary) as a new record of the history "
                                          "folder; tolerance defaults to the show's worst status, status to its "
                                          "run-end text",
                                          File);
    file.add_option("DIR", filed.directory, folderHelp)->required();
    file.add_option("SHOW", filed.show, "the evaluated slide show")->required();
    AddTextOption(file, "--status", filed.status, "the record's status text (default: the run-end text)")
        ->type_name("TEXT");
    AddParsedOption(file, "--tolerance", filed.tolerance, WholeNumber<int16_t>(0, 3),
                    "the record's tolerance status: 0 empty, 1 OK, 2 warning, 3 error")
        ->type_name("N");
    AddParsedOption(file, "--max", filed.maximum, WholeNumber<int16_t>(1, std::numeric_limits<int16_t>::max()),
                    "how many records the folder keeps (default: the folder's own)")
        ->type_name("M");

    AddCommand(history, "folders",
               "list the history folders of the settings: position, directory, title, records", Folders);
}

} // namespace zelmon

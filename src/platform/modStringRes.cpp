#include "modStringRes.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "FileSystem.h"
#include "HelpViewer.h"
#include "RegEntry.h"
#include "ResourceCatalog.h"
#include "TextCodec.h"
#include "TextUtil.h"
#include "modUtilities.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zel {

namespace {

constexpr int32_t kMaxResourceLength = 1023;  // the string loader's 1024-byte buffer

struct ResourceState {
    bool ready = false;
    std::string languageCode;
    std::map<std::string, std::shared_ptr<const ResourceCatalog>> cache;  // by file key
    std::string helpFile;
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

// Shows are read on worker threads too, and their errors fetch their texts.
// Recursive: a missing string's text is itself a formatted string.
std::unique_lock<std::recursive_mutex> LockResources()
{
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

std::filesystem::path ExecutableDirectory()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : executable.parent_path();
}

// Loads the catalog of a file key from the component folder, else from the
// install directory's Bin folder; nullptr when neither has it. Every file
// looked for is added to tried.
std::shared_ptr<const ResourceCatalog> LoadCatalog(const std::string& fileName, std::vector<std::string>& tried)
{
    const std::string local = CombinePath(ComponentDirectory().string(), fileName);
    tried.push_back(local);
    if (auto catalog = ResourceCatalog::Load(local))
        return std::make_shared<const ResourceCatalog>(std::move(*catalog));
    // The install key is tested first: the error of a missing key would
    // want a resource string of its own, which would bring us back here.
    if (!RegEntry().TestKey(kInstallSettingsKey))
        return nullptr;
    try {
        const std::string installed = CombinePath(InstallBinDirectory(), fileName);
        tried.push_back(installed);
        if (auto catalog = ResourceCatalog::Load(installed))
            return std::make_shared<const ResourceCatalog>(std::move(*catalog));
    } catch (const Error&) {
        // no install directory: like a missing file
    }
    return nullptr;
}

// The catalog of a string's block; nullptr, with the files looked for in
// tried, when there is none.
std::shared_ptr<const ResourceCatalog> ResourceLibrary(int32_t id, std::vector<std::string>& tried)
{
    ResourceState& state = State();
    const std::string fileName = state.languageCode + ZeroPadded(ResourceBlock(id), 5) + ".txt";
    if (const auto it = state.cache.find(fileName); it != state.cache.end())
        return it->second;
    auto catalog = LoadCatalog(fileName, tried);
    if (catalog)  // a failure is not cached: the next lookup tries again
        state.cache.emplace(fileName, catalog);
    return catalog;
}

// The text of every string of a block without a catalog. It names the files
// looked for, so that a wrong or missing component folder is plain.
std::string CatalogNotFound(const std::vector<std::string>& tried)
{
    std::string text = "Error: Resource File Not Found";
    for (size_t i = 0; i < tried.size(); ++i)
        text += (i == 0 ? ": " : " or ") + tried[i];
    return text + " (set ZELMON_HOME to the folder that holds the catalogs)";
}

} // namespace

void ResetResources()
{
    const auto lock = LockResources();
    State().cache.clear();
    State().ready = true;
}

void UnloadResources()
{
    const auto lock = LockResources();
    State() = ResourceState();
}

bool SetResourceLanguage(int32_t lcid)
{
    const auto lock = LockResources();
    ResourceState& state = State();
    state.cache.clear();
    state.languageCode = LanguageCode(lcid);
    state.ready = true;
    return true;
}

std::string CurrentLanguageCode()
{
    const auto lock = LockResources();
    return State().languageCode;
}

std::string GetResString(int32_t id)
{
    const auto lock = LockResources();
    if (!State().ready)
        return {};
    std::vector<std::string> tried;
    const auto catalog = ResourceLibrary(id, tried);
    if (!catalog)
        return CatalogNotFound(tried);
    if (const std::string* text = catalog->Find(id); text && !text->empty())
        return std::string(codec::FirstCharacters(text->substr(0, text->find('\0')), kMaxResourceLength));
    const int32_t block = ResourceBlock(id);
    if (id == block)  // the block's own not-found text is missing: end here, with its placeholder
        return "Resource string %0% not found";
    return FormatResString(block, {std::to_string(id)});
}

std::string FormatResString(int32_t id, std::initializer_list<std::string> args)
{
    return FormatResString(id, std::span<const std::string>(args.begin(), args.size()));
}

std::string FormatResString(int32_t id, std::span<const std::string> args)
{
    const auto lock = LockResources();
    if (!State().ready)
        return {};
    std::string text = GetResString(id);
    int k = 0;
    for (const std::string& argument : args) {
        if (k > 9)
            break;
        const std::string placeholder = "%" + std::to_string(k++) + "%";
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + argument.size())) {
            text.replace(at, placeholder.size(), argument);
        }
    }
    return text;
}

std::string ResolveCaption(std::string_view text)
{
    const auto lock = LockResources();
    if (!State().ready)
        return {};
    if (!text.empty() && text.front() == '@') {
        const std::string number(text.substr(1));
        char* end = nullptr;
        const long id = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || id < INT32_MIN || id > INT32_MAX)
            throw Error(err::kTypeMismatch, "modStringRes.ResolveCaption", "Type mismatch: " + std::string(text));
        return GetResString(static_cast<int32_t>(id));
    }
    // A single character stays as it is; a longer text is shown in brackets,
    // which marks a caption that did not come from the catalogs.
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    if (characters == 1)
        return std::string(text);
    return "[" + std::string(text) + "]";
}

int32_t ResourceBlock(int32_t id)
{
    return id / 1000 * 1000;
}

std::string LanguageCode(int32_t lcid)
{
    static const std::map<int32_t, const char*> codes = {
        {1028, "CHT"}, {1030, "DAN"}, {1031, "DEU"}, {1034, "ESP"}, {1036, "FRA"}, {1040, "ITA"},
        {1041, "JPN"}, {1042, "KOR"}, {1043, "NLD"}, {1044, "NOR"}, {1046, "PTB"}, {1053, "SVE"},
        {2055, "DES"}, {2057, "ENG"}, {2058, "ESM"}, {2060, "FRB"}, {2064, "ITS"}, {2067, "NLB"},
        {2068, "NON"}, {2070, "PTG"}, {3079, "DEA"}, {3081, "ENA"}, {3082, "ESN"}, {3084, "FRC"},
        {4105, "ENC"}, {4108, "FRS"}, {5129, "ENZ"}, {6153, "ENI"}, {-1, "PIG"},
    };
    const auto it = codes.find(lcid);
    return it == codes.end() ? "ENU" : it->second;
}

std::filesystem::path ComponentDirectory()
{
    if (const char* home = std::getenv("ZELMON_HOME"); home && *home)
        return home;
    const auto executableDir = ExecutableDirectory();
    std::error_code error;
    const auto shared = (executableDir.parent_path() / "share" / "zelmonitor").lexically_normal();
    if (std::filesystem::is_directory(shared, error))
        return shared;
    return executableDir;
}

std::string InstallBinDirectory()
{
    return CombinePath(GetInstallDirectory(), "Bin");
}

bool FindHelpFile(int32_t lcid, std::string_view prefix)
{
    const std::string code = LanguageCode(lcid);
    const std::string own = ComponentDirectory().string();
    try {
        for (const char* extension : {".chm", ".hlp"}) {
            for (const std::string& language : {code, std::string("ENU")}) {
                const std::string name = language + std::string(prefix) + extension;
                for (const bool installed : {false, true}) {
                    // The install folder is asked for only when its turn comes:
                    // a missing install key ends the search there.
                    const std::string candidate = CombinePath(installed ? InstallBinDirectory() : own, name);
                    if (FileExists(candidate)) {
                        State().helpFile = candidate;
                        return true;
                    }
                }
            }
        }
    } catch (const Error&) {
        return false;
    }
    return false;
}

const std::string& HelpFile()
{
    return State().helpFile;
}

void SetHelpFile(std::string file)
{
    State().helpFile = std::move(file);
}

bool IsHtmlHelp()
{
    return IsChmFile(State().helpFile);
}

void ShowHelpContext(int32_t context)
{
    if (!HelpFile().empty())
        OpenHelp({fs::NativePath(HelpFile()).string(), context});
}

void ShowHelpContents()
{
    if (!HelpFile().empty())
        OpenHelp({fs::NativePath(HelpFile()).string(), std::nullopt});
}

void ShowHelpTopic(std::string_view file, int32_t topic)
{
    if (!file.empty())
        OpenHelp({fs::NativePath(file).string(), topic});
}

void ShowSlideShowHelp(std::string_view file, int16_t topic)
{
    if (!file.empty() && FileExists(file)) {
        if (topic <= 0)
            OpenHelp({fs::NativePath(file).string(), std::nullopt});
        else
            ShowHelpTopic(file, topic);
        return;
    }
    ShowHelpContents();
    ShowHelpContext(kHelpContextMonitor);
}

bool FileExists(std::string_view path)
{
    return fs::FileExists(path);
}

bool DirectoryExists(std::string_view path)
{
    return fs::DirectoryExists(path);
}

} // namespace zel

#include "RegEntry.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "TextUtil.h"
#include "modStringRes.h"

namespace zel {

namespace {

constexpr int32_t kKeyCannotBeOpened = 30001;  // %0% key
constexpr int32_t kHowToCreateKey = 30177;     // %0% key
constexpr int32_t kHowToCreateStationKey = 30178;  // %0% key

// Names go through the code page as the registry's narrow calls take them:
// a character the code page lacks becomes "?".
std::string AnsiName(std::string_view name)
{
    return codec::ToUtf8(codec::FromUtf8(name));
}

// A resource text with the store's own reason added, so that an unusable
// store is named instead of being taken for a missing key.
std::string WithReason(std::string text, const std::string& reason)
{
    if (!reason.empty())
        text += " (" + reason + ")";
    return text;
}

} // namespace

RegEntry::RegEntry() : m_basePath(kBasePath) {}

RegEntry::~RegEntry() = default;

std::string RegEntry::FullPath(std::string_view path) const
{
    return m_basePath + "\\" + AnsiName(path);
}

void RegEntry::OpenKey(std::string_view path)
{
    CloseKey();
    const std::string full = FullPath(path);
    std::string reason;
    try {
        if (SettingsStore::Current().KeyExists(full)) {
            m_openKey = full;
            return;
        }
    } catch (const Error& cause) {
        reason = cause.Description();
    }
    std::string text = FormatResString(kKeyCannotBeOpened, {std::string(path)});
    // A key that is simply missing is the usual slip of a new station: say
    // how to create it, with the value a station starts from where it has one.
    if (reason.empty()) {
        const int32_t hint = EqualsIgnoringAsciiCase(path, kStationKey) ? kHowToCreateStationKey : kHowToCreateKey;
        text += " " + FormatResString(hint, {std::string(path)});
    }
    throw Error(err::kKeyNotOpened, "RegEntry.OpenInternal", WithReason(std::move(text), reason));
}

void RegEntry::CreateKey(std::string_view path)
{
    CloseKey();
    const std::string full = FullPath(path);
    // The registry limits each key name to 255 characters; a longer
    // component cannot be created.
    const std::string normalized = SettingsStore::NormalizeKey(AnsiName(path));
    size_t start = 0;
    while (start < normalized.size()) {
        const size_t end = std::min(normalized.find('\\', start), normalized.size());
        if (end - start > kMaxDataBytes)
            throw Error(err::kBlockSyntax, "RegEntry.CreateInternal",
                        FormatResString(30002, {normalized.substr(start, end - start)}));
        start = end + 1;
    }
    try {
        SettingsStore::Current().CreateKey(full);
    } catch (const Error& cause) {
        throw Error(err::kBlockSyntax, "RegEntry.CreateInternal",
                    WithReason(FormatResString(kKeyCannotBeOpened, {std::string(path)}), cause.Description()));
    }
    m_openKey = full;
}

bool RegEntry::TestKey(std::string_view path) const
{
    try {
        return SettingsStore::Current().KeyExists(FullPath(path));
    } catch (const Error&) {
        return false;
    }
}

std::string RegEntry::GetString(std::string_view name) const
{
    if (!m_openKey)
        return {};
    std::optional<std::string> data;
    try {
        data = SettingsStore::Current().GetValue(*m_openKey, AnsiName(name));
    } catch (const Error&) {
        return {};
    }
    if (!data || data->size() > kMaxDataBytes)
        return {};
    if (!data->empty() && data->back() == '\0')
        data->pop_back();
    return codec::ToUtf8(*data);
}

bool RegEntry::GetBoolean(std::string_view name) const
{
    if (!m_openKey)
        return false;
    const std::string upper = codec::UpperCase(GetString(name));
    return !(upper.empty() || upper == "0" || upper == "NO" || upper == "FALSE");
}

void RegEntry::SetString(std::string_view name, std::string_view text)
{
    if (!m_openKey)
        return;
    if (text.empty()) {
        DeleteValue(name);
        return;
    }
    std::string reason;
    try {
        if (SettingsStore::Current().SetValue(*m_openKey, AnsiName(name), codec::FromUtf8(text)))
            return;
    } catch (const Error& cause) {
        reason = cause.Description();
    }
    throw Error(err::kValueNotWritten, "RegEntry.SetValue",
                WithReason(FormatResString(30003, {std::string(name)}), reason));
}

void RegEntry::SetBoolean(std::string_view name, bool value)
{
    SetString(name, value ? "true" : "false");
}

void RegEntry::DeleteValue(std::string_view name)
{
    if (!m_openKey)
        return;
    try {
        SettingsStore::Current().DeleteValue(*m_openKey, AnsiName(name));
    } catch (const Error&) {
        // a failed delete is ignored, as the registry call's result was
    }
}

std::vector<std::string> RegEntry::ValueNames() const
{
    std::vector<std::string> names;
    if (!m_openKey)
        return names;
    try {
        for (const auto& value : SettingsStore::Current().Values(*m_openKey))
            names.push_back(value.first);
    } catch (const Error&) {
        names.clear();
    }
    return names;
}

int16_t RegEntry::Query(std::vector<std::string>& names) const
{
    if (!m_openKey)
        return 0;
    try {
        for (const std::string& subkey : SettingsStore::Current().SubKeys(*m_openKey)) {
            // The enumeration buffer holds 255 bytes; a longer name ends it.
            if (codec::FromUtf8(subkey).size() > kMaxDataBytes)
                break;
            names.push_back(subkey);
        }
    } catch (const Error&) {
        return 0;
    }
    return static_cast<int16_t>(names.size());
}

} // namespace zel

/*
 * Implements the system's free helpers: parsing fields of "|"-separated texts, joining paths in
 * the caller's separator style, passing INI access to IniFile, window placement arithmetic and the
 * install-directory lookup. The path helpers feed one another: CombinePath climbs "..\" through
 * ParentDirectory and ends the directory through AddBackslash. All three choose "/" only when a
 * path has forward slashes and no backslash. No function keeps state between calls.
 */
#include "modUtilities.h"

#include "Error.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "RegEntry.h"
#include "TextUtil.h"
#include "Variant.h"

#include <algorithm>

namespace zel {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "/" when the path uses only forward slashes, else the host's "\".
char SeparatorOf(std::string_view path)
{
    // A mixed path such as "C:/a\b" counts as a backslash path, and so does a path with no
    // separator at all, such as "file".
    return path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos ? '/' : '\\';
}

} // namespace

void ShowErrorMessage(const Error& error)
{
    try {
        ShowMessageBox(error.Description(), "Error at " + error.Source(), MessageBoxIcon::Exclamation,
                       MessageBoxButtons::Ok);
    } catch (...) {
        // the error box itself must never fail its caller
    }
}

// Walks past index bars on a view and copies only the result. With "a|b||d", index 1 gives "b",
// index 2 gives the default because the field is empty, and index 5 runs out of bars and gives the
// default. A negative index skips the loop and gives field 0.
std::string GetField(std::string_view text, int16_t index, std::string_view defaultValue)
{
    std::string_view field = text;
    for (int16_t i = 0; i < index; ++i) {
        const size_t bar = field.find('|');
        if (bar == std::string_view::npos) {
            field = {};
            break;
        }
        field.remove_prefix(bar + 1);
    }
    field = field.substr(0, field.find('|'));
    return std::string(field.empty() ? defaultValue : field);
}

int16_t GetIntegerField(std::string_view text, int16_t index, int16_t defaultValue)
{
    try {
        // The default goes in as text, so an empty or missing field converts back to the default
        // itself. A conversion that raises Error, because the text is not a number or is outside
        // 16 bits, also falls back.
        return Variant(GetField(text, index, std::to_string(defaultValue))).ToInt16();
    } catch (const Error&) {
        return defaultValue;
    }
}

int32_t GetLongField(std::string_view text, int16_t index, int32_t defaultValue)
{
    try {
        // Same fallback as the 16-bit form, with the 32-bit range.
        return Variant(GetField(text, index, std::to_string(defaultValue))).ToInt32();
    } catch (const Error&) {
        return defaultValue;
    }
}

void AddBackslash(std::string& path)
{
    // Only trailing spaces are trimmed. "C:\Data  " becomes "C:\Data\", "/srv/x " becomes
    // "/srv/x/", and "   " becomes "\".
    const size_t end = path.find_last_not_of(' ');
    const std::string trimmed = end == std::string::npos ? std::string() : path.substr(0, end + 1);
    if (trimmed.empty())
        path = "\\";
    else if (!IsSeparator(trimmed.back()))
        path = trimmed + SeparatorOf(trimmed);
}

std::string ParentDirectory(std::string_view path)
{
    // Scans from the end: separators are skipped until a name character is seen, and the next
    // separator then ends the parent. For "C:\Jobs\Part1\", the last "\" is skipped, "Part1" is
    // seen, and "C:\Jobs\" is returned.
    bool seenName = false;
    for (size_t i = path.size(); i-- > 0;) {
        const char c = path[i];
        // A drive is its own root, so a separator is added: "C:Part" and "C:\" both give "C:\".
        if (c == ':')
            return std::string(path.substr(0, i + 1)) + SeparatorOf(path);
        if (IsSeparator(c)) {
            if (seenName)
                return std::string(path.substr(0, i + 1));
        } else {
            seenName = true;
        }
    }
    return {};
}

std::string CombinePath(std::string_view directory, std::string_view name)
{
    std::string dir(TrimSpaces(directory));
    std::string_view rest = TrimSpaces(name);
    // Only a drive letter or a leading "/" makes the name absolute; it is then returned trimmed.
    if ((rest.size() >= 2 && rest[1] == ':') || (!rest.empty() && rest[0] == '/'))
        return std::string(rest);
    // Leading dot segments are consumed one at a time. ".\" is dropped, "..\" moves dir up through
    // ParentDirectory, and any other leading dot is removed by itself. So "..\..\a" on "C:\j\p"
    // goes to "C:\j\", then "C:\", and gives "C:\a".
    while (!rest.empty() && rest[0] == '.') {
        if (rest.size() >= 2 && IsSeparator(rest[1])) {
            rest.remove_prefix(2);
        } else if (rest.size() >= 3 && rest[1] == '.' && IsSeparator(rest[2])) {
            dir = ParentDirectory(dir);
            rest.remove_prefix(3);
        } else {
            rest.remove_prefix(1);
        }
    }
    // The directory decides the style, and only an empty directory takes it from the name.
    // AddBackslash turns "" into "\", which is replaced by "/" for a forward-slash join, so "" +
    // "a/b" gives "/a/b".
    const char separator = SeparatorOf(dir.empty() ? rest : std::string_view(dir));
    AddBackslash(dir);
    if (separator == '/' && dir == "\\")
        dir = "/";
    std::string joined(rest);
    // Every separator in the name takes the directory's style: "/srv" + "x\y" gives "/srv/x/y".
    std::replace_if(joined.begin(), joined.end(), IsSeparator, separator);
    return dir + joined;
}

std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key)
{
    return IniFile::Read(file, section, key);
}

int16_t WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value)
{
    // IniFile::Write's Boolean becomes 1 or 0 for callers that expect an integer.
    return IniFile::Write(file, section, key, value) ? 1 : 0;
}

void PlaceForm(int16_t& left, int16_t& top, int16_t& width, int16_t& height, int32_t screenWidth,
               int32_t screenHeight)
{
    // Sizes are 16-bit twips; a larger screen is treated as the largest they describe.
    const int32_t screenW = std::clamp<int32_t>(screenWidth, 0, INT16_MAX);
    const int32_t screenH = std::clamp<int32_t>(screenHeight, 0, INT16_MAX);
    // The sums are done in 32 bits because left + width can pass INT16_MAX. Sizes are cut to the
    // screen before the move back inside, so left 30000 and width 5000 on a 32000-wide screen give
    // left 27000, not a negative value.
    int32_t l = std::max<int32_t>(left, 0);
    int32_t t = std::max<int32_t>(top, 0);
    const int32_t w = std::min<int32_t>(width, screenW);
    const int32_t h = std::min<int32_t>(height, screenH);
    if (l + w > screenW)
        l = screenW - w;
    if (t + h > screenH)
        t = screenH - h;
    left = static_cast<int16_t>(l);
    top = static_cast<int16_t>(t);
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
}

std::pair<int32_t, int32_t> CenterFormPosition(int32_t width, int32_t height, int32_t screenWidth,
                                               int32_t screenHeight)
{
    // Integer division truncates toward zero, so a window wider than the screen gets a negative
    // position: width 12000 on 10000 gives -1000.
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

double SystemFontSize(double pointSize, int32_t localeId)
{
    const bool eastAsian = localeId == 1028 || localeId == 1041 || localeId == 1042 || localeId == 2052;
    // The limits differ at the boundary: 8.5 rises to 9 under these locales, while elsewhere only
    // sizes up to 8 become 8.
    if (eastAsian)
        return pointSize < 9 ? 9 : pointSize;
    return pointSize <= 8 ? 8 : pointSize;
}

std::string GetInstallDirectory()
{
    // The error raised for a missing key is not caught here and reaches the caller.
    RegEntry settings;
    settings.OpenKey(kInstallSettingsKey);
    return std::string(TrimSpaces(settings.GetString("InstallDirectory")));
}

} // namespace zel

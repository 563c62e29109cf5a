// Free helpers the whole system shares: the standard error box, the fields of
// "|"-separated setting texts, joining of host paths, INI reads and writes,
// window placement arithmetic and the install directory. No state between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zel {

class Error;

// Message box with the description, the exclamation icon, an OK button and
// the title "Error at " + source. Never fails.
void ShowErrorMessage(const Error& error);

// Field index (from 0) of a "|"-separated text; the default when the field
// is empty or missing.
std::string GetField(std::string_view text, int16_t index, std::string_view defaultValue);
// The field as a 16-bit or 32-bit integer (fractions round halves to even);
// the default when it is empty, missing, not a number or out of range.
int16_t GetIntegerField(std::string_view text, int16_t index, int16_t defaultValue);
int32_t GetLongField(std::string_view text, int16_t index, int32_t defaultValue);

// Trims trailing spaces and makes the path end with a separator: "\" unless
// the path uses "/" only. An empty path becomes "\".
void AddBackslash(std::string& path);
// Joins a directory and a relative name, resolving leading ".\" and "..\";
// a drive-qualified (or "/"-rooted) name is returned as it is. The result
// keeps the directory's separator style.
std::string CombinePath(std::string_view directory, std::string_view name);
// "C:\Jobs\Part1" and "C:\Jobs\Part1\" give "C:\Jobs\"; "C:\" gives "C:\";
// a path without separator or drive gives "".
std::string ParentDirectory(std::string_view path);

// Private profile (INI) files with the Windows semantics; see IniFile.h.
// Empty text for a missing file, section or key; at most 4095 characters.
std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key);
// Non-zero on success, 0 when the file cannot be written.
int16_t WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value);

// Keeps a window of the given twips rectangle on a screen of the given size:
// left and top at least 0, no larger than the screen, moved back inside.
// The caller leaves minimized and maximized windows alone.
void PlaceForm(int16_t& left, int16_t& top, int16_t& width, int16_t& height, int32_t screenWidth,
               int32_t screenHeight);

// The window's left and top that centre it on the screen, in twips.
std::pair<int32_t, int32_t> CenterFormPosition(int32_t width, int32_t height, int32_t screenWidth,
                                               int32_t screenHeight);

// The point size a control keeps under the system font: at least 9 under the
// East Asian locales (1028, 1041, 1042, 2052), at least 8 under any other.
double SystemFontSize(double pointSize, int32_t localeId);

// The host installation's settings key: its install directory and default language.
inline constexpr const char* kInstallSettingsKey = "Orvane\\Settings";

// "InstallDirectory" of kInstallSettingsKey, spaces trimmed. Raises error
// 5001 when the key does not exist.
std::string GetInstallDirectory();

} // namespace zel

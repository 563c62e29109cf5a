// Localized resource strings (30000-31999), the language they come from, the
// component's help file and the help calls. Catalogs are text files named by
// language code and block ("DEU30000.txt"), looked up in the component's
// resource folder, then in the install directory's Bin folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zel {

// Empties the catalog cache and makes the service ready.
void ResetResources();
// Back to the state of process start: not ready, no language, no help file.
// For tests.
void UnloadResources();
// Releases the cached catalogs and selects the language; always true.
bool SetResourceLanguage(int32_t lcid);
// "" before the service is ready; "Error: Resource File Not Found: " with
// the files looked for and a hint at ZELMON_HOME when no catalog of the
// string's block exists; the block's not-found text (its first string, with
// the number) when the catalog lacks the string.
std::string GetResString(int32_t id);
// GetResString with %0%..%9% replaced by the arguments in order, each left
// to right; placeholders without an argument stay.
std::string FormatResString(int32_t id, std::initializer_list<std::string> args = {});
std::string FormatResString(int32_t id, std::span<const std::string> args);
// "@NUMBER" gives that string (error 13 when NUMBER is not a number), one
// character stays as it is, anything else is put in square brackets.
std::string ResolveCaption(std::string_view text);
int32_t ResourceBlock(int32_t id);
// Three-letter code of a language identifier ("ENU" for unknown ones).
std::string LanguageCode(int32_t lcid);
// The current language code ("" until a language is set).
std::string CurrentLanguageCode();

// The folder of the component's own files: ZELMON_HOME, else
// ../share/zelmonitor next to the executable when it exists, else the
// executable's folder.
std::filesystem::path ComponentDirectory();
// The install directory followed by "Bin"; raises error 5001 when the key
// "Orvane\Settings" is missing.
std::string InstallBinDirectory();

// Chooses the component's help file: code + prefix + ".chm", then "ENU", then
// the same as ".hlp", each in the component folder and then the install Bin
// folder. False when none exists or the install key is missing.
bool FindHelpFile(int32_t lcid, std::string_view prefix);
const std::string& HelpFile();
void SetHelpFile(std::string file);
bool IsHtmlHelp();
// Each does nothing when its help file is empty.
void ShowHelpContext(int32_t context);
void ShowHelpContents();
void ShowHelpTopic(std::string_view file, int32_t topic);
// A slide show's own help at its topic (contents for topic <= 0), or the
// component's help at the monitor window's context when the file is missing.
void ShowSlideShowHelp(std::string_view file, int16_t topic);

// Help context of the monitor windows, shown when a slide show has no help.
constexpr int32_t kHelpContextMonitor = 31010;

// Existence tests as the string service defines them (see zel::fs).
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

} // namespace zel

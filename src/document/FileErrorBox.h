// The message box a file operation of the slide show or the history shows
// when it fails: the error's description, CR LF and the file; titled
// "Error at " and the source. The file is named once: where the description
// names it too ("File not found: PATH"), it goes from there.
#pragma once

#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <exception>
#include <string>

namespace zel::detail {

inline void ShowFileErrorBox(const Error& error, const std::string& sFile) noexcept
{
    try {
        std::string text = error.Description();
        const size_t named = sFile.empty() ? std::string::npos : text.find(": " + sFile);
        const size_t after = named + 2 + sFile.size();
        if (named != std::string::npos && (after == text.size() || text[after] == ' ' || text[after] == '\r'))
            text.erase(named, 2 + sFile.size());
        ShowMessageBox(text + "\r\n" + sFile, "Error at " + error.Source(), MessageBoxIcon::Information,
                       MessageBoxButtons::Ok);
    } catch (...) {
        // a failing box must not replace the file's own error, nor turn a failed save into a throw
    }
}

// Runs a save; a failure is shown rather than thrown, as the savers promise.
// Returns whether the save went through.
template <class Save>
bool SaveReportingErrors(const std::string& sFile, const char* source, Save save)
{
    try {
        save();
        return true;
    } catch (const Error& error) {
        ShowFileErrorBox(error, sFile);
    } catch (const std::exception& error) {
        ShowFileErrorBox(Error(0, source, error.what()), sFile);
    }
    return false;
}

} // namespace zel::detail

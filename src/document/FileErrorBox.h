// The message box a slide-show file operation shows when it fails: the
// error's description, CR LF and the file; titled "Error at " and the source.
#pragma once

#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <exception>
#include <string>

namespace zel::detail {

inline void ShowFileErrorBox(const Error& error, const std::string& sFile)
{
    ShowMessageBox(error.Description() + "\r\n" + sFile, "Error at " + error.Source(), MessageBoxIcon::Information,
                   MessageBoxButtons::Ok);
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

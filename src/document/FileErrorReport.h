// What a file operation of the slide show or the history reports when it
// fails: the error's description, CR LF and the file, titled "Error at " and
// the source. The file is named once: where the description names it too
// ("File not found: PATH"), it goes from there.
#pragma once

#include "platform/Diagnostics.h"
#include "platform/Error.h"

#include <exception>
#include <string>

namespace zel::detail {

inline Diagnostic FileErrorDiagnostic(const Error& error, const std::string& sFile)
{
    std::string text = error.Description();
    const size_t named = sFile.empty() ? std::string::npos : text.find(": " + sFile);
    const size_t after = named + 2 + sFile.size();
    if (named != std::string::npos && (after == text.size() || text[after] == ' ' || text[after] == '\r'))
        text.erase(named, 2 + sFile.size());
    return {DiagnosticKind::FileError, "Error at " + error.Source(), text + "\r\n" + sFile};
}

inline void ReportFileError(Diagnostics& diagnostics, const Error& error, const std::string& sFile) noexcept
{
    try {
        diagnostics.Report(FileErrorDiagnostic(error, sFile));
    } catch (...) {
        // a failing report must not replace the file's own error, nor turn a failed save into a throw
    }
}

// Runs a save; a failure is reported rather than thrown, as the savers
// promise. Returns whether the save went through.
template <class Save>
bool SaveReportingErrors(Diagnostics& diagnostics, const std::string& sFile, const char* source, Save save)
{
    try {
        save();
        return true;
    } catch (const Error& error) {
        ReportFileError(diagnostics, error, sFile);
    } catch (const std::exception& error) {
        ReportFileError(diagnostics, Error(0, source, error.what()), sFile);
    }
    return false;
}

} // namespace zel::detail

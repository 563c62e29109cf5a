// History.log of a folder: where it lies, reading it into a list of records
// and the bytes that replace it. Opening a folder, filing into it and the
// spool all read and write it the same way.
#pragma once

#include <string>

namespace zel {

class Diagnostics;
class ZELHistoryLogCollection;

namespace detail {

// CombinePath(sDirectory, "History.log").
std::string HistoryFilePath(const std::string& sDirectory);

// Reads a history file's bytes (sFile names them in errors) into the empty,
// initialized list. Throws zel::Error 1001 (source "History.Initialize") for
// the file's structure, and the block reader's and the records' errors;
// records read before the error stay in the list. Unknown keys are reported
// to diagnostics and skipped.
void ReadHistory(std::string bytes, const std::string& sFile, ZELHistoryLogCollection& logs,
                 Diagnostics& diagnostics);

// "BLOCK History", each record's Log block in list order, "END".
std::string HistoryBytes(const ZELHistoryLogCollection& logs);

} // namespace detail
} // namespace zel

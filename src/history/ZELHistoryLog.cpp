#include "history/ZELHistoryLog.h"

#include "document/BlockParser.h"
#include "document/BlockReader.h"
#include "document/BlockWriter.h"
#include "document/SlideShow.h"
#include "document/TextConversions.h"
#include "history/HistorySupport.h"
#include "history/LocalClock.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "platform/modUtilities.h"

#include <filesystem>
#include <system_error>

namespace zel {

namespace {

constexpr const char* kSource = "History.LoadFromFile";

double ToTimestamp(const std::string& value)
{
    const auto date = Regional::Current().ParseGeneralDate(value);
    if (!date)
        throw Error(err::kTypeMismatch, kSource, "Type mismatch: '" + value + "' is not a date");
    return *date;
}

// True when the file's folder is the folder itself (same directory on disk),
// so that a FILE= line naming another place never deletes a file there.
bool LiesInFolder(const std::string& file, const std::string& folder)
{
    if (file.empty() || folder.empty() || file.find('\0') != std::string::npos)
        return false;
    const std::filesystem::path path = fs::NativePath(file);
    std::error_code error;
    return std::filesystem::equivalent(path.parent_path(), fs::NativePath(folder), error) && !error;
}

} // namespace

ZELHistoryLog::ZELHistoryLog(std::string sFolder)
    : m_folder(std::move(sFolder))
    , m_timestamp(detail::CurrentLocalOleDate())
{
}

void ZELHistoryLog::Initialize()
{
    m_timestamp = detail::CurrentLocalOleDate();
}

std::string ZELHistoryLog::SnapshotPath(const std::string& sDirectory, int16_t nID)
{
    return CombinePath(sDirectory, "Hst" + std::to_string(nID) + ".Log");
}

void ZELHistoryLog::Describe(const std::string& sName, const std::string& sStatus, int16_t nTolerance)
{
    m_name = sName;
    m_timestamp = detail::CurrentLocalOleDate();
    m_status = sStatus;
    m_tolerance = nTolerance;
}

void ZELHistoryLog::FileAs(int16_t nID, const std::string& sDirectory)
{
    m_folder = sDirectory;
    m_id = nID;
    m_filename = SnapshotPath(sDirectory, nID);
}

void ZELHistoryLog::Record(int16_t nID, const std::string& sDirectory, SlideShow& objShow, const std::string& sStatus,
                           int16_t nTolerance, Diagnostics& diagnostics)
{
    FileAs(nID, sDirectory);
    Describe(objShow.Name(), sStatus, nTolerance);
    objShow.SaveToBinary(m_filename, diagnostics);
}

void ZELHistoryLog::LoadFromFile(BlockParser& objParser, Diagnostics& diagnostics)
{
    // No block may be nested in a Log block.
    const auto onKey = [this, &diagnostics](const std::string& key, const std::string& value) {
        handleKey(key, value, diagnostics);
    };
    ReadBlock(objParser, BlockLevel{kSource, ""}, onKey, [] {});
}

void ZELHistoryLog::handleKey(const std::string& sKey, const std::string& sValue, Diagnostics& diagnostics)
{
    if (sKey == "NAME")
        m_name = sValue;
    else if (sKey == "FILE")
        m_filename = sValue;
    else if (sKey == "ID")
        m_id = TextToInt16(sValue);
    else if (sKey == "TOLERANCE")
        m_tolerance = TextToInt16(sValue);
    else if (sKey == "STATUS")
        m_status = sValue;
    else if (sKey == "TIMESTAMP")
        m_timestamp = ToTimestamp(sValue);
    else
        ReportUnknownKey(diagnostics, "HistoryLog Value", sKey, res::kValueLevelTitle);
}

void ZELHistoryLog::SaveToFile(BlockWriter& objWriter) const
{
    objWriter.BeginBlock("Log");
    objWriter.Key("ID", m_id);
    // The writer turns a line break inside a value (a show name read from a
    // binary file may hold one) into a space, so a record stays readable.
    objWriter.Key("NAME", m_name);
    objWriter.Key("STATUS", m_status);
    objWriter.Key("FILE", m_filename);
    objWriter.Key("TOLERANCE", m_tolerance);
    objWriter.Key("TIMESTAMP", Regional::Current().FormatGeneralDate(m_timestamp));
    objWriter.EndBlock();
}

void ZELHistoryLog::Destroy() const noexcept
{
    try {
        if (!LiesInFolder(m_filename, m_folder))
            return;
        const std::filesystem::path path = fs::NativePath(m_filename);
        std::error_code error;
        // Only a file (or a link, which goes itself, not its target); never a
        // folder. A read-only file needs no attribute change first: deleting
        // it depends on the folder's permissions.
        const auto status = std::filesystem::symlink_status(path, error);
        if (error || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)))
            return;
        std::filesystem::remove(path, error);
    } catch (...) {
        // Destroy never fails: a snapshot that cannot be deleted is left behind.
    }
}

} // namespace zel

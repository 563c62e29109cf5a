// One record of a finished (or aborted) inspection run: its six keys in the
// folder's History.log and the binary snapshot file "Hst<ID>.Log" beside it.
// The record belongs to one history folder and deletes its snapshot only
// when the file lies in that folder.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class BlockParser;
class BlockWriter;
class Diagnostics;
class SlideShow;

class ZELHistoryLog {
public:
    // sFolder: the history folder the record belongs to; Destroy deletes
    // snapshot files in that folder only.
    explicit ZELHistoryLog(std::string sFolder = {});

    // Sets Timestamp to the current local date and time.
    void Initialize();

    // Fills the record for a run that just ended and writes the snapshot with
    // SlideShow::SaveToBinary. A snapshot that cannot be written is reported
    // to diagnostics by SaveToBinary and not raised: the record is filed all
    // the same.
    void Record(int16_t nID, const std::string& sDirectory, SlideShow& objShow, const std::string& sStatus,
                int16_t nTolerance, Diagnostics& diagnostics);

    // Describes a run that ends now: its name, status text and tolerance,
    // Timestamp the current time. Writes nothing.
    void Describe(const std::string& sName, const std::string& sStatus, int16_t nTolerance);
    // Files the record under nID in the folder: Filename becomes its snapshot
    // name there, and the folder the one whose files Destroy may delete.
    void FileAs(int16_t nID, const std::string& sDirectory);

    // Reads the keys of a Log block whose BLOCK line the parser just returned,
    // up to its END or the end of the file. Throws zel::Error 1001 on a nested
    // block and the conversion error (13, 6) on a bad ID, TOLERANCE or
    // TIMESTAMP; an unknown key is reported to diagnostics and skipped.
    void LoadFromFile(BlockParser& objParser, Diagnostics& diagnostics);

    // Writes the Log block: its BLOCK line, the six keys and END.
    void SaveToFile(BlockWriter& objWriter) const;

    // Deletes the snapshot file if it lies in the record's folder. Never fails.
    void Destroy() const noexcept;

    int16_t ID() const { return m_id; }
    const std::string& Name() const { return m_name; }
    const std::string& Filename() const { return m_filename; }
    const std::string& Status() const { return m_status; }
    // Local date and time as an OLE date (days since 1899-12-30), whole seconds.
    double Timestamp() const { return m_timestamp; }
    int16_t Tolerance() const { return m_tolerance; }

    // "Hst" + ID + ".Log" joined to the directory.
    static std::string SnapshotPath(const std::string& sDirectory, int16_t nID);

private:
    void handleKey(const std::string& sKey, const std::string& sValue, Diagnostics& diagnostics);

    std::string m_folder;
    int16_t m_id = 0;
    std::string m_name;
    std::string m_filename;
    std::string m_status;
    double m_timestamp = 0.0;
    int16_t m_tolerance = 0;
};

} // namespace zel

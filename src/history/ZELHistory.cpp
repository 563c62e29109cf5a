#include "history/ZELHistory.h"

#include "document/BlockParser.h"
#include "document/BlockReader.h"
#include "document/BlockWriter.h"
#include "document/FileErrorBox.h"
#include "history/HistoryErrorSink.h"
#include "history/HistorySupport.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/modUtilities.h"
#include "platform/TextUtil.h"

namespace zel {

namespace {
constexpr const char* kSource = "History.Initialize";
} // namespace

bool ZELHistory::Initialize(HistoryErrorSink& objMonitor, const std::string& sDirectory, const std::string& sTitle,
                            int16_t& nMaximum)
{
    m_loadError.reset();
    m_logs = ZELHistoryLogCollection();  // a folder opened again starts from its file
    m_directory = TrimSpaces(sDirectory);
    if (m_directory.empty() || !fs::DirectoryExists(m_directory)) {
        detail::SignalHistoryError(objMonitor, res::kHistoryFolderMissing);
        return false;
    }
    m_title = TrimSpaces(sTitle);
    if (nMaximum <= 0)
        nMaximum = kDefaultMaxParts;
    m_logs.Initialize(nMaximum, m_directory);
    m_historyFile = CombinePath(m_directory, "History.log");
    try {
        if (fs::FileExists(m_historyFile))
            readHistoryFile();
        return true;
    } catch (const Error& error) {
        m_loadError = error;
    } catch (const std::exception& error) {
        m_loadError = Error(err::kBlockSyntax, kSource, error.what());
    }
    return false;
}

void ZELHistory::readHistoryFile()
{
    BlockParser parser;
    parser.OpenFile(m_historyFile, false);
    if (parser.GetToken() != BlockParser::TokenStartBlock)
        ThrowStructureError(parser, kSource, res::kNoFirstBlock);
    if (parser.BlockType() != "HISTORY")
        ThrowUnexpectedBlock(parser, kSource, "HISTORY");
    ReadBlock(
        parser, BlockLevel{kSource, "LOG"},
        // The History block has no keys of its own.
        [](const std::string& key, const std::string&) { ReportUnknownKey("History", key, res::kHistorySource); },
        [&] { m_logs.AddFromFile(parser); });
    if (parser.GetToken() != BlockParser::TokenEndFile)
        ThrowStructureError(parser, kSource, res::kTextAfterLastBlock);
}

std::string ZELHistory::HistoryBytes() const
{
    BlockWriter writer;
    writer.BeginBlock("History");
    for (int32_t i = 1; i <= m_logs.Count(); ++i)
        m_logs.Item(i)->SaveToFile(writer);
    writer.EndBlock();
    return writer.TakeBytes();
}

bool ZELHistory::SaveToFile() const
{
    return detail::SaveReportingErrors(m_historyFile, "History.SaveToFile",
                                       [this] { fs::WriteFileAtomically(m_historyFile, HistoryBytes()); });
}

void ZELHistory::Terminate() noexcept
{
    try {
        m_logs.Terminate();
    } catch (...) {
        // teardown ignores every error
    }
}

} // namespace zel

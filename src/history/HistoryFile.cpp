/*
 * Translates between History.log's bytes and a record list: ReadHistory walks a block parser over
 * one outer HISTORY block and hands each LOG block inside it to the list's AddFromFile, while
 * HistoryBytes writes the same shape back, one Log block per record in list order.
 */
#include "history/HistoryFile.h"

#include "document/BlockParser.h"
#include "document/BlockReader.h"
#include "document/BlockWriter.h"
#include "history/HistorySupport.h"
#include "history/ZELHistoryLogCollection.h"
#include "platform/modUtilities.h"

namespace zel::detail {

namespace {
constexpr const char* kSource = "History.Initialize";
} // namespace

std::string HistoryFilePath(const std::string& sDirectory)
{
    return CombinePath(sDirectory, "History.log");
}

void ReadHistory(std::string bytes, const std::string& sFile, ZELHistoryLogCollection& logs,
                 Diagnostics& diagnostics)
{
    BlockParser parser;
    parser.OpenBytes(std::move(bytes), sFile);
    if (parser.GetToken() != BlockParser::TokenStartBlock)
        ThrowStructureError(parser, kSource, res::kNoFirstBlock);
    if (parser.BlockType() != "HISTORY")
        ThrowUnexpectedBlock(parser, kSource, "HISTORY");
    // Only LOG sub-blocks are accepted below the outer block, and each one is read by the list
    // itself.
    ReadBlock(
        parser, BlockLevel{kSource, "LOG"},
        // The History block has no keys of its own.
        [&](const std::string& key, const std::string&) {
            ReportUnknownKey(diagnostics, "History", key, res::kHistorySource);
        },
        [&] { logs.AddFromFile(parser, diagnostics); });
    // Anything after the outer block's end, even a second block, is a structure error.
    if (parser.GetToken() != BlockParser::TokenEndFile)
        ThrowStructureError(parser, kSource, res::kTextAfterLastBlock);
}

std::string HistoryBytes(const ZELHistoryLogCollection& logs)
{
    BlockWriter writer;
    writer.BeginBlock("History");
    // Items are numbered from 1.
    for (int32_t i = 1; i <= logs.Count(); ++i)
        logs.Item(i)->SaveToFile(writer);
    writer.EndBlock();
    return writer.TakeBytes();
}

} // namespace zel::detail

/*
 * Drives the reading of one block's body. ReadBlock pulls tokens from the parser, passing keys to
 * onKey and allowed nested blocks to onChild, which must read the child through its own END.
 * Conversion errors from the key handler are raised again with the level's source and the line.
 * The other helpers raise or report structure problems with resource strings.
 */
#include "document/BlockReader.h"

#include "document/BlockParser.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Diagnostics.h"
#include "platform/modStringRes.h"

namespace zel {

namespace {

std::string SourceOf(const BlockLevel& level)
{
    // The resource string is looked up only here, when an error is being raised, and only when no
    // source text was given.
    return level.errorSource.empty() && level.errorSourceStringId != 0 ? GetResString(level.errorSourceStringId)
                                                                       : level.errorSource;
}

} // namespace

void ReadBlock(BlockParser& parser, const BlockLevel& level,
               const std::function<void(const std::string& key, const std::string& value)>& onKey,
               const std::function<void()>& onChild)
{
    for (;;) {
        switch (parser.GetToken()) {
        case BlockParser::TokenKeyValue:
            try {
                onKey(parser.Key(), parser.Value());
            } catch (const Error& error) {
                if (error.Number() != err::kTypeMismatch && error.Number() != err::kOverflow)
                    throw;
                throw Error(error.Number(), SourceOf(level),
                            error.Description() + " (line " + std::to_string(parser.CurrentLine()) + ", " +
                                parser.Key() + "=" + parser.Value() + ")");
            }
            break;
        case BlockParser::TokenStartBlock:
            // An empty childType allows no nested block at all. The type is compared in upper
            // case, as the parser stores it.
            if (level.childType.empty() || parser.BlockType() != level.childType)
                ThrowUnexpectedBlock(parser, SourceOf(level), level.childType);
            // onChild must consume the child's tokens through its END; otherwise that END would
            // end this level instead.
            onChild();
            break;
        default:  // END, or the end of the file closes every open block
            return;
        }
    }
}

void ReportUnknownKey(Diagnostics& diagnostics, std::string_view levelName, const std::string& key,
                      int32_t titleStringId)
{
    // This reports without throwing, so the caller can go on reading past the unknown key.
    diagnostics.Report({DiagnosticKind::Warning, GetResString(titleStringId),
                        FormatResString(res::kUnknownKey, {std::string(levelName), key})});
}

void ThrowStructureError(const BlockParser& parser, const std::string& source, int32_t stringId)
{
    throw Error(err::kBlockStructure, source, FormatResString(stringId, {std::to_string(parser.CurrentLine())}));
}

void ThrowUnexpectedBlock(const BlockParser& parser, const std::string& source, std::string_view expectedType)
{
    throw Error(err::kBlockStructure, source,
                FormatResString(res::kUnexpectedBlock, {"BLOCK", std::to_string(parser.CurrentLine()),
                                        expectedType.empty() ? "none" : std::string(expectedType),
                                        parser.BlockType()}));
}

} // namespace zel

// The procedure every reader of a block follows once its own BLOCK line has
// been read: keys to its key handler, allowed nested blocks to their reader,
// until END or the end of the file. Shared by the slide show and the history.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zel {

class BlockParser;
class Diagnostics;

// The resource strings of the block structure errors and messages.
namespace res {
constexpr int32_t kUnexpectedBlock = 30081;     // "BLOCK", line, expected type, type found
constexpr int32_t kNoFirstBlock = 30086;        // line
constexpr int32_t kTextAfterLastBlock = 30087;  // line
constexpr int32_t kUnknownKey = 30088;          // level name, key
} // namespace res

struct BlockLevel {
    std::string errorSource;  // source of the 1001 errors raised at this level
    std::string_view childType;  // block type allowed inside ("" = none)
    // When errorSource is empty: the resource string naming the level, looked
    // up only when an error is raised.
    int32_t errorSourceStringId = 0;
};

// Reads up to and including the block's END (or the end of the file).
// A nested block of another type raises error 1001 (kUnexpectedBlock). A
// key value the handler cannot convert (error 6 or 13) is raised again with
// the level as source and the line and key in the description.
void ReadBlock(BlockParser& parser, const BlockLevel& level,
               const std::function<void(const std::string& key, const std::string& value)>& onKey,
               const std::function<void()>& onChild);

// The warning for a key a level does not know: kUnknownKey with the level
// name and the key, titled with the level's resource string.
void ReportUnknownKey(Diagnostics& diagnostics, std::string_view levelName, const std::string& key,
                      int32_t titleStringId);

// Error 1001 with the level's source and resource string `stringId` formatted
// with the parser's current line (kNoFirstBlock, kTextAfterLastBlock).
[[noreturn]] void ThrowStructureError(const BlockParser& parser, const std::string& source, int32_t stringId);
// Error 1001 for an unexpected block (kUnexpectedBlock).
[[noreturn]] void ThrowUnexpectedBlock(const BlockParser& parser, const std::string& source,
                                       std::string_view expectedType);

} // namespace zel

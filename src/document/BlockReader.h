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

struct BlockLevel {
    std::string errorSource;  // source of the 1001 errors raised at this level
    std::string_view childType;  // block type allowed inside ("" = none)
    // When errorSource is empty: the resource string naming the level, looked
    // up only when an error is raised.
    int32_t errorSourceStringId = 0;
};

// Reads up to and including the block's END (or the end of the file).
// A nested block of another type raises error 1001 with resource string
// 30081. A key value the handler cannot convert (error 6 or 13) is raised
// again with the level as source and the line and key in the description.
void ReadBlock(BlockParser& parser, const BlockLevel& level,
               const std::function<void(const std::string& key, const std::string& value)>& onKey,
               const std::function<void()>& onChild);

// The message box for a key a level does not know: resource string 30088
// with the level name and the key, titled with the level's resource string.
void ReportUnknownKey(std::string_view levelName, const std::string& key, int32_t titleStringId);

// Error 1001 with the level's source and resource string `stringId` formatted
// with the parser's current line (30086, 30087).
[[noreturn]] void ThrowStructureError(const BlockParser& parser, const std::string& source, int32_t stringId);
// Error 1001 for an unexpected block (resource string 30081).
[[noreturn]] void ThrowUnexpectedBlock(const BlockParser& parser, const std::string& source,
                                       std::string_view expectedType);

} // namespace zel

/*
 * Turns a block text file held in memory into tokens. GetToken pulls physical lines through
 * NextLine, skips blank and ';' lines, and classifies each remaining line as a key, an END or a
 * BLOCK line. Each Parse method stores its pieces, converted to UTF-8, in member strings that hold
 * until the next token.
 */
#include "document/BlockParser.h"

#include "document/CodePageText.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/modStringRes.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace zel {
namespace {

std::string_view TrimLeadingSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // An all-space text gives an empty view, because substr with npos would throw.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimTrailingSpaces(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Splits at the first space: the word before it, and the rest with its leading spaces removed.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text)
{
    const auto space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, space), TrimLeadingSpaces(text.substr(space + 1))};
}

} // namespace

void BlockParser::OpenFile(const std::string& sFile, bool bWrite)
{
    // This is raised before CloseFile, so a file already open stays open.
    if (bWrite)
        throw Error(err::kBlockSyntax, "BlockParser.Open", "Not implemented at this time");
    CloseFile();
    OpenBytes(fs::ReadFile(sFile, fs::kLargestSlideShow), sFile);
}

void BlockParser::OpenBytes(std::string bytes, std::string sFile)
{
    CloseFile();
    m_bytes = std::move(bytes);
    m_path = std::move(sFile);
    m_offset = 0;
    m_currentLine = 0;
    m_open = true;
}

void BlockParser::CloseFile()
{
    m_open = false;
    m_bytes.clear();
    // shrink_to_fit hands the buffer back; the path and the line count are kept.
    m_bytes.shrink_to_fit();
    m_offset = 0;
}

std::string_view BlockParser::NextLine()
{
    const std::string_view rest = std::string_view(m_bytes).substr(m_offset);
    auto end = rest.find('\n');
    std::string_view line;
    if (end == std::string_view::npos) {
        line = rest;
        // A last line without a newline runs to the end of the buffer.
        m_offset = m_bytes.size();
    } else {
        line = rest.substr(0, end);
        m_offset += end + 1;
    }
    // This removes the CR of a CR LF ending; a line ended by a lone LF has none.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++m_currentLine;
    return line;
}

int16_t BlockParser::GetToken()
{
    std::string_view line;
    while (line.empty()) {
        // Once the offset reaches the end, every call returns TokenEndFile, including when a final
        // newline leaves nothing after it.
        if (!m_open || m_offset >= m_bytes.size())
            return TokenEndFile;
        // Tabs count as spaces here: they would become spaces and be trimmed anyway.
        line = TrimBlanks(NextLine());
        if (line.find('\t') != std::string_view::npos) {
            // One space per tab, no tab stops: a tab inside a value reads back as a space.
            m_expanded.assign(line);
            std::replace(m_expanded.begin(), m_expanded.end(), '\t', ' ');
            // m_expanded owns the replaced text, since line is only a view and must outlive this
            // loop.
            line = m_expanded;
        }
        if (!line.empty() && line.front() == ';')
            line = {};
    }
    // The order of these tests is part of the grammar: "END=1" is a key.
    if (ParseKeyValue(line))
        return TokenKeyValue;
    if (ParseEnd(line))
        return TokenEndBlock;
    if (ParseBlock(line))
        return TokenStartBlock;
    throw Error(err::kBlockSyntax, "BlockParse.GetToken",
                FormatResString(30045, {std::to_string(m_currentLine)}));
}

bool BlockParser::ParseKeyValue(std::string_view line)
{
    // The line is split at the first '=', so the value may hold more of them: "Name = a=b" gives
    // key NAME and value "a=b".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    detail::AssignToUtf8(m_key, TrimTrailingSpaces(line.substr(0, equals)));
    detail::UpperCaseInPlace(m_key);
    detail::AssignToUtf8(m_value, TrimLeadingSpaces(line.substr(equals + 1)));
    return true;
}

bool BlockParser::ParseEnd(std::string_view line)
{
    // Only the whole line matches, so "END X" falls through to ParseBlock and then to the syntax
    // error.
    return detail::EqualsNoCase(line, "END");
}

bool BlockParser::ParseBlock(std::string_view line)
{
    const auto [first, rest] = SplitWord(line);
    if (!detail::EqualsNoCase(first, "BLOCK"))
        return false;
    m_blockType.clear();
    m_blockName.clear();
    if (!rest.empty()) {
        const auto [type, afterType] = SplitWord(rest);
        detail::AssignToUtf8(m_blockType, type);
        detail::UpperCaseInPlace(m_blockType);
        // Only the first word after the type is the name: "Block Slide Intro x" gives type SLIDE
        // and name Intro, and the rest is ignored.
        detail::AssignToUtf8(m_blockName, SplitWord(afterType).first);
    }
    return true;
}

} // namespace zel

// Reads a block text file (BLOCK lines, KEY=value lines, END lines) as a
// stream of tokens. Lines end with CR LF or a lone LF; the file's 8-bit code
// page becomes UTF-8 in Key, Value, BlockType and BlockName.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class BlockParser {
public:
    static constexpr int16_t TokenStartBlock = 0;
    static constexpr int16_t TokenEndBlock = 1;
    static constexpr int16_t TokenKeyValue = 2;
    static constexpr int16_t TokenEndFile = 3;

    BlockParser() = default;
    BlockParser(const BlockParser&) = delete;
    BlockParser& operator=(const BlockParser&) = delete;
    ~BlockParser() { CloseFile(); }

    // bWrite true raises error 5000 and changes nothing (writers write their
    // own lines). Otherwise closes a file still open and opens sFile; the file
    // system's error reaches the caller and leaves no file open.
    void OpenFile(const std::string& sFile, bool bWrite);
    // Reads bytes already in memory as the file sFile.
    void OpenBytes(std::string bytes, std::string sFile = {});
    void CloseFile();
    bool IsOpen() const { return m_open; }
    const std::string& Path() const { return m_path; }

    // The next token; TokenEndFile once no non-blank line is left, and again
    // on every later call. A line of no known kind raises error 5000 naming
    // its line number.
    int16_t GetToken();

    const std::string& Key() const { return m_key; }          // upper case
    const std::string& Value() const { return m_value; }      // case kept
    const std::string& BlockType() const { return m_blockType; }  // upper case
    const std::string& BlockName() const { return m_blockName; }  // case kept
    // Physical lines read so far; after GetToken the line of that token.
    int32_t CurrentLine() const { return m_currentLine; }

private:
    std::string_view NextLine();
    bool ParseKeyValue(std::string_view line);
    static bool ParseEnd(std::string_view line);
    bool ParseBlock(std::string_view line);

    bool m_open = false;
    std::string m_path;
    std::string m_bytes;
    std::string m_expanded;  // the current line with its tabs replaced
    size_t m_offset = 0;
    int32_t m_currentLine = 0;
    std::string m_key;
    std::string m_value;
    std::string m_blockType;
    std::string m_blockName;
};

} // namespace zel

// Writes a block text file the way every reader of the format expects it:
// one tab per nesting level, "BLOCK Type", KEY=value lines, "END", CR LF
// line ends, text in the file's 8-bit code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class BlockWriter {
public:
    // Opens a block at the current depth; its keys and blocks go one deeper.
    void BeginBlock(std::string_view writtenType);
    void EndBlock();
    // KEY=value at the current depth; the value is UTF-8 and is written in the
    // code page, with any line break in it written as a space.
    void Key(std::string_view key, std::string_view value);
    void Key(std::string_view key, const char* value) { Key(key, std::string_view(value)); }
    void Key(std::string_view key, int32_t value);
    void Key(std::string_view key, bool value);

    // The file's bytes so far.
    const std::string& Bytes() const { return m_bytes; }
    std::string TakeBytes() { return std::move(m_bytes); }

private:
    void Indent();

    std::string m_bytes;
    int m_depth = 0;
};

} // namespace zel

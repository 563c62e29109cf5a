#include "document/BlockWriter.h"

#include "document/CodePageText.h"

#include <algorithm>

namespace zel {

void BlockWriter::Indent()
{
    m_bytes.append(static_cast<size_t>(m_depth), '\t');
}

void BlockWriter::BeginBlock(std::string_view writtenType)
{
    Indent();
    m_bytes += "BLOCK ";
    detail::AppendFromUtf8(m_bytes, writtenType);
    m_bytes += "\r\n";
    ++m_depth;
}

void BlockWriter::EndBlock()
{
    --m_depth;
    Indent();
    m_bytes += "END\r\n";
}

void BlockWriter::Key(std::string_view key, std::string_view value)
{
    Indent();
    m_bytes.append(key);
    m_bytes += '=';
    const size_t start = m_bytes.size();
    detail::AppendFromUtf8(m_bytes, value);
    // A value is one line: a line break inside it would end the value and
    // make the rest an unreadable line, so it is written as a space.
    std::replace_if(m_bytes.begin() + static_cast<std::ptrdiff_t>(start), m_bytes.end(),
                    [](char c) { return c == '\r' || c == '\n'; }, ' ');
    m_bytes += "\r\n";
}

void BlockWriter::Key(std::string_view key, int32_t value)
{
    Key(key, std::to_string(value));
}

void BlockWriter::Key(std::string_view key, bool value)
{
    Key(key, value ? std::string_view("True") : std::string_view("False"));
}

} // namespace zel

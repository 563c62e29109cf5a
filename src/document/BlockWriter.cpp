#include "document/BlockWriter.h"

#include "document/CodePageText.h"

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
    detail::AppendFromUtf8(m_bytes, value);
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

/*
 * Builds CSV text in memory. Both Row overloads go through AppendRow, which quotes each field
 * through Field and ends the record with CR LF.
 */
#include "report/CsvWriter.h"

namespace zel {

std::string CsvWriter::Field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // Each quote is doubled inside the quotes, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

template <class Fields>
void CsvWriter::AppendRow(const Fields& fields)
{
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            m_text += ',';
        first = false;
        m_text += Field(field);
    }
    m_text += "\r\n";
}

void CsvWriter::Row(std::initializer_list<std::string_view> fields)
{
    AppendRow(fields);
}

void CsvWriter::Row(std::span<const std::string> fields)
{
    AppendRow(fields);
}

} // namespace zel

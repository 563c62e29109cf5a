// Comma-separated values as RFC 4180 writes them: fields separated by
// commas, records ended by CR LF, a field holding a comma, a quote, CR or LF
// enclosed in quotes with its quotes doubled. Text is written as given
// (UTF-8 here); the writer adds no byte-order mark.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zel {

class CsvWriter {
public:
    // Appends one record to the text.
    void Row(std::initializer_list<std::string_view> fields);
    void Row(std::span<const std::string> fields);

    const std::string& Text() const { return m_text; }
    std::string TakeText() { return std::move(m_text); }

    // The field as it stands in a record: quoted only when it must be.
    static std::string Field(std::string_view text);

private:
    template <class Fields>
    void AppendRow(const Fields& fields);

    std::string m_text;
};

} // namespace zel

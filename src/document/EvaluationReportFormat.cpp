// Decoding of the report format into row and column flags.
#include "document/Evaluation.h"

#include "document/CodePageText.h"

namespace zel {

namespace {

// Report row of a letter of the row part, -1 for a letter outside the table.
int RowOf(char c)
{
    switch (c) {
    case 'A': return 0;
    case 'B': case 'M': return 1;
    case 'C': return 2;
    case 'D': return 3;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 6;
    case 'H': case 'N': return 7;
    case 'I': return 8;
    case 'J': return 9;
    case 'K': return 10;
    case 'L': return 11;
    case 'O': return 12;
    case 'P': return 13;
    case 'Q': return 14;
    case 'R': return 15;
    case 'S': return 16;
    case 'T': return 17;
    default: return -1;
    }
}

// Report column of a character of the column part, -1 outside the table.
int ColumnOf(char c)
{
    switch (c) {
    case '1': case 'A': return 0;
    case '2': case 'N': return 1;
    case '3': case 'P': return 2;
    case '4': case 'M': return 3;
    case '5': case 'D': return 4;
    case '6': case 'O': return 5;
    default: return -1;
    }
}

template <size_t N>
void SetFlags(std::string_view part, int (*indexOf)(char), std::array<bool, N>& flags)
{
    for (const char c : part) {
        const int index = indexOf(detail::AsciiUpper(c));
        if (index >= 0 && static_cast<size_t>(index) < N)
            flags[static_cast<size_t>(index)] = true;
    }
}

} // namespace

ReportFlags DecodeReportFormat(std::string_view sCmd)
{
    ReportFlags flags;
    const size_t colon = sCmd.find(':');
    if (colon == std::string_view::npos)
        return flags;
    SetFlags(sCmd.substr(colon + 1), RowOf, flags.bRows);
    SetFlags(sCmd.substr(0, colon), ColumnOf, flags.bCols);
    return flags;
}

} // namespace zel

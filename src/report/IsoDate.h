// Dates as ISO 8601 writes them, and numbers with a point, whatever the
// regional settings say: the history export's time stamps and numbers, and
// the dates its --from and --to accept.
// History times are local times without a zone, so no offset is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

class Regional;

// Regional settings that never vary: a decimal point, dates yyyy-MM-dd and
// times HH:mm:ss. What files for other programs are written with.
const Regional& IsoRegional();

// "2024-05-17T14:03:22" for a local date and time held as an OLE date.
std::string FormatIsoDateTime(double oleDate);

// Which end of a range a date bounds: a date without a time starts at its
// midnight as a lower bound and takes in its whole day as an upper bound.
enum class DateBound { From, To };

// "YYYY-MM-DD", optionally followed by "T" or a blank and "HH:MM" or
// "HH:MM:SS"; the OLE date of that local time, or none when the text is no
// such date.
std::optional<double> ParseIsoDate(std::string_view text, DateBound bound);

} // namespace zel

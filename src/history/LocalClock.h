// The local date and time as the history stores it: an OLE date (days since
// 1899-12-30, the fraction the time of day) at one-second resolution, so
// that what is written as text reads back equal.
#pragma once

#include <ctime>

namespace zel::detail {

// The current local date and time.
double CurrentLocalOleDate();
// The local date and time of a moment (a file's last change, say).
double LocalOleDate(std::time_t moment);

} // namespace zel::detail

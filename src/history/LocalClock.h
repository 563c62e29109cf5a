// The local date and time as the history stores it: an OLE date (days since
// 1899-12-30, the fraction the time of day) at one-second resolution, so
// that what is written as text reads back equal.
#pragma once

#include <ctime>

namespace zel::detail {

// The current local date and time.
double CurrentLocalOleDate();

// A broken-down local time as an OLE date; fractions of seconds are dropped.
double OleDateFromLocalTime(const std::tm& local);

// Rounds an OLE date to the nearest whole second.
double RoundToSecond(double oleDate);

} // namespace zel::detail

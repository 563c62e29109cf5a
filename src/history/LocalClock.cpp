#include "history/LocalClock.h"

#include <chrono>
#include <ctime>

namespace zel::detail {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The same sum the regional date parser makes, so that a time written as
// text reads back as the same number.
double OleDateFromLocalTime(const std::tm& local)
{
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    constexpr sys_days kOleEpoch = year{1899} / December / 30;
    const auto days = (sys_days{date} - kOleEpoch).count();
    const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<double>(days) + seconds / kSecondsPerDay;
}

} // namespace

double CurrentLocalOleDate()
{
    return LocalOleDate(std::time(nullptr));
}

double LocalOleDate(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    // A leap second (tm_sec 60) would spill into the next minute; keep it in this one.
    if (local.tm_sec > 59)
        local.tm_sec = 59;
    return OleDateFromLocalTime(local);
}

} // namespace zel::detail

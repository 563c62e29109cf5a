#include "report/IsoDate.h"

#include "platform/Regional.h"

#include <algorithm>

namespace zel {

namespace {

constexpr double kSecondsPerDay = 86400.0;

} // namespace

const Regional& IsoRegional()
{
    static const Regional iso(".", "yyyy-MM-dd", "HH:mm:ss");
    return iso;
}

std::string FormatIsoDateTime(double oleDate)
{
    std::string text = IsoRegional().FormatGeneralDate(oleDate);
    // The general date leaves the time out at midnight; ISO readers want it.
    const size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return text + "T00:00:00";
    text[blank] = 'T';
    return text;
}

std::optional<double> ParseIsoDate(std::string_view text, DateBound bound)
{
    std::string plain(text);
    const size_t separator = plain.find_first_of("Tt");
    if (separator != std::string::npos)
        plain[separator] = ' ';
    const size_t dateEnd = plain.find(' ');
    const std::string_view date = std::string_view(plain).substr(0, dateEnd);
    // The date part must be year-month-day with a four-digit year: the
    // general-date parser would also take the regional order.
    if (date.size() < 8 || date[4] != '-' || std::count(date.begin(), date.end(), '-') != 2)
        return std::nullopt;
    const auto parsed = IsoRegional().ParseGeneralDate(plain);
    if (!parsed || *parsed < 1.0)
        return std::nullopt;
    const bool timeGiven = dateEnd != std::string::npos;
    if (bound == DateBound::To && !timeGiven)
        return *parsed + (kSecondsPerDay - 1) / kSecondsPerDay;  // the day's last second
    return *parsed;
}

} // namespace zel

/*
 * Turns numbers and OLE dates into locale-dependent text and back. LoadRegional takes the decimal
 * separator and the short-date and long-time patterns from the POSIX locale; each one can be
 * overridden by a ZELMON_ environment variable. Current caches the result in a lazily created
 * instance, and Reload replaces that instance, so a reference from Current is valid only until the
 * next Reload. Dates (days since 1899-12-30 plus a fraction of a day) pass through proleptic
 * Gregorian day counts and are formatted or parsed with Windows-style pattern letters.
 */
#include "Regional.h"

#include "TextUtil.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zel {

namespace {

// Windows pattern letters from a C strftime format (the locale's own).
std::string PatternFromStrftime(std::string_view format)
{
    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end of the format, and every literal character, is copied unchanged:
        // "%d.%m.%Y" becomes "dd.MM.yyyy".
        if (format[i] != '%' || i + 1 == format.size()) {
            pattern += format[i];
            continue;
        }
        switch (format[++i]) {
        case 'd': pattern += "dd"; break;
        case 'e': pattern += "d"; break;
        case 'm': pattern += "MM"; break;
        case 'y': pattern += "yy"; break;
        case 'Y': pattern += "yyyy"; break;
        case 'H': pattern += "HH"; break;
        case 'I': pattern += "hh"; break;
        case 'M': pattern += "mm"; break;
        case 'S': pattern += "ss"; break;
        case 'p': pattern += "tt"; break;
        case 'r': pattern += "hh:mm:ss tt"; break;
        case 'T': pattern += "HH:mm:ss"; break;
        case 'D': pattern += "MM/dd/yy"; break;
        case 'F': pattern += "yyyy-MM-dd"; break;
        default: break;  // a field we do not show; drop it
        }
    }
    return pattern;
}

std::string FromEnvironment(const char* name, std::string fallback)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both yield the fallback.
    return value && *value ? std::string(value) : fallback;
}

Regional LoadRegional()
{
    std::string decimal = ".";
    std::string shortDate = "M/d/yyyy";
    std::string longTime = "h:mm:ss tt";
    // An empty locale name makes newlocale take the locale from the environment; if that fails,
    // the US-style defaults above stay.
    if (locale_t locale = newlocale(LC_ALL_MASK, "", nullptr)) {
        const char* ctype = std::getenv("LC_ALL");
        if (!ctype || !*ctype)
            ctype = std::getenv("LC_NUMERIC");
        if (!ctype || !*ctype)
            ctype = std::getenv("LANG");
        const std::string localeName = ctype ? ctype : "";
        // Only the environment names decide whether the locale is the plain C one; for "C",
        // "POSIX" or "C.*" the US-style defaults are kept instead of the C locale's own formats.
        const bool plain = localeName.empty() || localeName == "C" || localeName == "POSIX" ||
                           localeName.rfind("C.", 0) == 0;
        if (!plain) {
            decimal = nl_langinfo_l(RADIXCHAR, locale);
            shortDate = PatternFromStrftime(nl_langinfo_l(D_FMT, locale));
            longTime = PatternFromStrftime(nl_langinfo_l(T_FMT, locale));
        }
        // The nl_langinfo_l results were copied into strings above because they belong to the
        // locale freed here.
        freelocale(locale);
    }
    return Regional(FromEnvironment("ZELMON_DECIMAL", decimal), FromEnvironment("ZELMON_SHORT_DATE", shortDate),
                    FromEnvironment("ZELMON_LONG_TIME", longTime));
}

std::unique_ptr<Regional>& Instance()
{
    static std::unique_ptr<Regional> instance;
    return instance;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's public-domain algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March so the leap day falls at the end of the year; January and
    // February count toward the previous year. Tracing 1970-01-01: y=1969, era=4, yoe=369,
    // doy=306, doe=135080, and 4*146097+135080-719468 = 0.
    y -= m <= 2;
    // Rounds the era toward negative infinity for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int64_t year;
    int month;
    int day;
};

CivilDate CivilFromDays(int64_t z)
{
    // The shift makes day 0 fall on 0000-03-01, the date DaysFromCivil maps to -719468, so each
    // era starts on a March 1st.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Month numbers 1 and 2 were counted in the March-based year, so they belong to the following
    // civil year.
    return {yoe + era * 400 + (month <= 2), month, day};
}

constexpr int64_t kOleDayOfUnixEpoch = 25569;  // 1970-01-01 counted from 1899-12-30

struct DateTime {
    CivilDate date;
    int hour, minute, second;
    int weekday;  // 0 = Sunday
};

// An OLE date's integer part counts days (negative before 1899-12-30); its
// fraction is the time of day in both directions, so -1.25 is 1899-12-29 06:00.
DateTime SplitOleDate(double oleDate, int64_t& dayNumber, int64_t& secondOfDay)
{
    dayNumber = static_cast<int64_t>(std::trunc(oleDate));
    // The fraction's magnitude is used, so negative dates carry their time the same way. Rounding
    // to whole seconds can reach 86400, which rolls into the next day away from zero: 0.9999999
    // becomes day 1 at 00:00:00.
    secondOfDay = std::llround(std::fabs(oleDate - std::trunc(oleDate)) * 86400.0);
    if (secondOfDay >= 86400) {
        secondOfDay = 0;
        dayNumber += oleDate < 0 ? -1 : 1;
    }
    const int64_t unixDay = dayNumber - kOleDayOfUnixEpoch;
    // Adding 7 before the second modulo keeps days before 1970 non-negative, and +4 makes day 0 a
    // Thursday. OLE day 0 gives unixDay -25569, -25569 % 7 = -5, and (-5+7+4)%7 = 6, a Saturday.
    const int64_t weekday = ((unixDay % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    return {CivilFromDays(unixDay), static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60), static_cast<int>(weekday)};
}

constexpr std::array<const char*, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March", "April", "May", "June",
                                                     "July", "August", "September", "October", "November",
                                                     "December"};

std::string ApplyPattern(std::string_view pattern, const DateTime& t)
{
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // An unterminated quote takes the rest of the pattern as literal text.
        if (c == '\'') {  // quoted literal
            const size_t end = pattern.find('\'', i + 1);
            out += pattern.substr(i + 1, (end == std::string_view::npos ? pattern.size() : end) - i - 1);
            i = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        // The length of a run of one letter selects the form of the field, as in Windows patterns:
        // d, dd, ddd and dddd.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Hours 0 and 12 both show as 12.
        const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (c) {
        case 'd':
            // Names are always English; three letters take the first three characters, as in
            // "Wed".
            out += run == 1 ? std::to_string(t.date.day)
                   : run == 2 ? ZeroPadded(t.date.day, 2)
                   : run == 3 ? std::string(kDayNames[t.weekday], 3)
                              : std::string(kDayNames[t.weekday]);
            break;
        case 'M':
            out += run == 1 ? std::to_string(t.date.month)
                   : run == 2 ? ZeroPadded(t.date.month, 2)
                   : run == 3 ? std::string(kMonthNames[t.date.month - 1], 3)
                              : std::string(kMonthNames[t.date.month - 1]);
            break;
        case 'y':
            // One or two letters show the year modulo 100, so 2024 gives 24. Three letters pad to
            // three digits and four or more letters to four.
            out += run <= 2 ? ZeroPadded(t.date.year % 100, run) : ZeroPadded(t.date.year, run == 3 ? 3 : 4);
            break;
        case 'h': out += ZeroPadded(hour12, run >= 2 ? 2 : 1); break;
        case 'H': out += ZeroPadded(t.hour, run >= 2 ? 2 : 1); break;
        case 'm': out += ZeroPadded(t.minute, run >= 2 ? 2 : 1); break;
        case 's': out += ZeroPadded(t.second, run >= 2 ? 2 : 1); break;
        case 't': out += run == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM"); break;
        // Other characters, such as separators, are copied with their run length intact.
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::optional<int> ParseSmallNumber(std::string_view digits)
{
    // The digit check rejects a leading minus that from_chars would accept, and six digits at most
    // keep the value within int.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(separators, start);
        // Adjacent separators produce empty parts, and an empty text yields one empty part;
        // callers skip or reject these.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

Regional::Regional(std::string decimalSeparator, std::string shortDatePattern, std::string longTimePattern)
    : m_decimal(std::move(decimalSeparator)), m_shortDate(std::move(shortDatePattern)),
      m_longTime(std::move(longTimePattern))
{
}

const Regional& Regional::Current()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<Regional>(LoadRegional());
    return *instance;
}

void Regional::Reload()
{
    Instance() = std::make_unique<Regional>(LoadRegional());
}

int32_t Regional::UserDefaultLocaleId()
{
    // A set ZELMON_LOCALE_ID takes precedence over the locale names; strtol yields 0 for text that
    // is not a number.
    if (const char* id = std::getenv("ZELMON_LOCALE_ID"); id && *id)
        return static_cast<int32_t>(std::strtol(id, nullptr, 10));
    const char* name = nullptr;
    // Unlike LoadRegional, the order here is LC_ALL, then LC_CTYPE, then LANG; LC_NUMERIC is not
    // consulted.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if ((name = std::getenv(variable)) && *name)
            break;
    const std::string locale = name ? name : "";
    static const std::pair<const char*, int32_t> known[] = {
        {"zh_TW", 1028}, {"zh_HK", 1028}, {"zh", 2052}, {"ja", 1041}, {"ko", 1042}, {"de_AT", 3079},
        {"de_CH", 2055}, {"de", 1031},    {"fr_CA", 3084}, {"fr", 1036}, {"it", 1040}, {"es", 3082},
        {"nl", 1043},    {"sv", 1053},    {"da", 1030},    {"pt_BR", 1046}, {"pt", 2070}, {"en_GB", 2057},
    };
    // Prefixes are tested in table order, so region-specific entries must come before their
    // language's plain entry: "de_AT.UTF-8" matches "de_AT", not "de".
    for (const auto& [prefix, id] : known)
        if (locale.rfind(prefix, 0) == 0)
            return id;
    // An unmatched or unset locale gives the same 1033 that the start-up language falls back to.
    return 1033;
}

std::string Regional::FormatNumber(double value, int maxSignificant) const
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0.0)
        return "0";
    // Clamped to 1..17, since 17 significant digits always suffice to round-trip a double.
    maxSignificant = std::max(1, std::min(maxSignificant, 17));

    // The shortest text that reads back as the number; when that needs more
    // than maxSignificant digits, the shortest one of the number rounded to
    // maxSignificant digits.
    char buffer[64];
    // Scientific to_chars without a precision gives the shortest digits that read back exactly;
    // the last byte is kept free for the terminator.
    const auto shortest = [&buffer](double number) {
        *std::to_chars(buffer, buffer + sizeof buffer - 1, number, std::chars_format::scientific).ptr = '\0';
    };
    shortest(value);
    // Counts the characters before 'e', the point included: "1.25e+00" has 4, so 3 digits, while
    // "5e+00" has 1 digit.
    const size_t mantissaLength = std::string_view(buffer).find('e') - (buffer[0] == '-' ? 1 : 0);
    const int digits = static_cast<int>(mantissaLength) - (mantissaLength > 1 ? 1 : 0);  // without the point
    if (digits > maxSignificant) {
        // Rounds to maxSignificant digits with printf, then takes the shortest form of the rounded
        // value. For example, 0.30000000000000004 with 15 digits becomes "3.00000000000000e-01",
        // which reads back as 0.3 and so gives "3e-01".
        std::snprintf(buffer, sizeof buffer, "%.*e", maxSignificant - 1, value);
        shortest(std::strtod(buffer, nullptr));
    }

    // buffer: [-]d[.ddd]e[+-]xx
    std::string_view text(buffer);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const size_t e = text.find('e');
    std::string mantissa;
    for (const char c : text.substr(0, e))
        if (c != '.')
            mantissa += c;
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    const int length = static_cast<int>(mantissa.size());
    // Plain notation is used for exponents from -4 up to maxSignificant-1; beyond that, E notation
    // with a sign and at least two exponent digits, as in "1.5E+20" with 15 digits.
    if (exponent >= -4 && exponent < maxSignificant) {
        // Mantissa "125" with exponent -3 gives "0" + separator + "00" + "125", that is 0.00125.
        if (exponent < 0) {
            out += "0" + m_decimal + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        } else if (length <= exponent + 1) {
            out += mantissa + std::string(static_cast<size_t>(exponent + 1 - length), '0');
        } else {
            out += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + m_decimal +
                   mantissa.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        out += mantissa.substr(0, 1);
        if (length > 1)
            out += m_decimal + mantissa.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        out += ZeroPadded(std::abs(exponent), 2);
    }
    return out;
}

std::optional<double> Regional::ParseNumber(std::string_view text) const
{
    // Accepts only an optional sign, digits, the current decimal separator and an exponent,
    // rebuilt into plain for from_chars. With "," as separator, "-1,5e3" becomes "1.5e3" and
    // returns -1500. Group separators, another locale's point and trailing text all fail.
    text = TrimBlanks(text);
    std::string plain;  // the number with "." as separator, for from_chars
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        plain += text[i++];
        ++digits;
    }
    // The separator may have digits on only one side, so "5," reads as 5 and ",5" reads as 0.5.
    if (!m_decimal.empty() && text.substr(i, m_decimal.size()) == m_decimal) {
        i += m_decimal.size();
        plain += '.';
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            plain += text[i++];
            ++digits;
        }
    }
    // A lone sign, a lone separator or an empty text has no digits and fails.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        size_t exponentDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            plain += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::string Regional::FormatGeneralDate(double oleDate) const
{
    int64_t day = 0;
    int64_t second = 0;
    const DateTime t = SplitOleDate(oleDate, day, second);
    // Day 0 (1899-12-30) shows only the time, and a whole day only the date. Midnight of day 0
    // therefore shows as a time, "12:00:00 AM" under the default "h:mm:ss tt".
    if (day == 0)
        return ApplyPattern(m_longTime, t);
    if (second == 0)
        return ApplyPattern(m_shortDate, t);
    return ApplyPattern(m_shortDate, t) + " " + ApplyPattern(m_longTime, t);
}

std::optional<double> Regional::ParseGeneralDate(std::string_view text) const
{
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;

    std::optional<int64_t> day;
    std::optional<int> seconds;
    std::optional<bool> afternoon;
    // Words may come in any order, but at most one date, one time and one AM/PM marker each; a
    // repeat fails.
    for (const std::string_view word : Split(text, " ")) {
        if (word.empty())
            continue;
        if (EqualsNoCase(word, "AM") || EqualsNoCase(word, "PM")) {
            if (afternoon)
                return std::nullopt;
            afternoon = EqualsNoCase(word, "PM");
        } else if (word.find(':') != std::string_view::npos) {
            if (seconds)
                return std::nullopt;
            const auto fields = Split(word, ":");
            if (fields.size() > 3)
                return std::nullopt;
            int parts[3] = {0, 0, 0};
            for (size_t i = 0; i < fields.size(); ++i) {
                const auto number = ParseSmallNumber(fields[i]);
                if (!number)
                    return std::nullopt;
                parts[i] = *number;
            }
            // Missing fields count as zero, so "7:5" is 07:05:00; each field is range-checked
            // before the seconds are summed.
            if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
                return std::nullopt;
            seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
        } else {
            if (day)
                return std::nullopt;
            const auto fields = Split(word, "/-.");
            if (fields.size() != 3)
                return std::nullopt;
            // Field order as in the short-date pattern; ISO order when the
            // first field has four digits.
            const size_t d = m_shortDate.find('d'), m = m_shortDate.find('M'), y = m_shortDate.find('y');
            std::array<std::pair<size_t, char>, 3> order = {{{d, 'd'}, {m, 'M'}, {y, 'y'}}};
            // Sorting by position in the pattern gives the field order, so "dd.MM.yyyy" gives d,
            // M, y and "M/d/yyyy" gives M, d, y. A letter the pattern lacks has position npos and
            // sorts last.
            std::sort(order.begin(), order.end());
            // A four-digit first field forces year, month, day order, as in "2024-03-05".
            if (fields[0].size() == 4)
                order = {{{0, 'y'}, {1, 'M'}, {2, 'd'}}};
            int year = 0, month = 0, dayOfMonth = 0;
            for (size_t i = 0; i < 3; ++i) {
                const auto number = ParseSmallNumber(fields[i]);
                if (!number)
                    return std::nullopt;
                const char which = order[i].second;
                (which == 'd' ? dayOfMonth : which == 'M' ? month : year) = *number;
                if (which == 'y' && fields[i].size() <= 2)
                    year += year < 30 ? 2000 : 1900;  // two-digit years: 1930..2029
            }
            if (month < 1 || month > 12 || dayOfMonth < 1 || year < 100 || year > 9999)
                return std::nullopt;
            // Converting to a day count and back rejects impossible days: 2023-02-29 would come
            // back as March 1.
            const CivilDate check = CivilFromDays(DaysFromCivil(year, month, dayOfMonth));
            if (check.day != dayOfMonth || check.month != month)
                return std::nullopt;
            day = DaysFromCivil(year, month, dayOfMonth) + kOleDayOfUnixEpoch;
        }
    }
    // A marker needs a time below 13:00. PM adds 12 hours except within the 12 o'clock hour, and
    // AM subtracts them only from that hour, so "12:30 AM" is 00:30 and "1:15 PM" is 13:15.
    if (afternoon) {
        if (!seconds || *seconds >= 13 * 3600)
            return std::nullopt;
        const bool noonHour = *seconds >= 12 * 3600;
        if (*afternoon && !noonHour)
            *seconds += 12 * 3600;
        else if (!*afternoon && noonHour)
            *seconds -= 12 * 3600;
    }
    if (!day && !seconds)
        return std::nullopt;
    const double dayPart = static_cast<double>(day.value_or(0));
    const double timePart = seconds.value_or(0) / 86400.0;
    // A negative day carries its time away from zero, matching SplitOleDate: day -1 at 06:00 gives
    // -1.25.
    return dayPart < 0 ? dayPart - timePart : dayPart + timePart;
}

} // namespace zel

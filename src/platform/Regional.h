// The user's regional settings: decimal separator, short-date and long-time
// patterns in Windows pattern letters (d dd M MM yy yyyy h hh H HH mm ss tt),
// and the number and "General Date" texts built from them. Taken from the
// environment (ZELMON_DECIMAL, ZELMON_SHORT_DATE, ZELMON_LONG_TIME) or the
// process locale, so files written under other settings can be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

class Regional {
public:
    static const Regional& Current();
    // Re-reads the environment and the locale (tests change them).
    static void Reload();

    // The user's locale as a Windows locale identifier (1033 en-US, 1031
    // de-DE, 1041 ja-JP, ...), from ZELMON_LOCALE_ID or the process locale;
    // 1033 when it is not known.
    static int32_t UserDefaultLocaleId();

    Regional(std::string decimalSeparator, std::string shortDatePattern, std::string longTimePattern);

    const std::string& DecimalSeparator() const { return m_decimal; }
    const std::string& ShortDatePattern() const { return m_shortDate; }
    const std::string& LongTimePattern() const { return m_longTime; }

    // Shortest text that reads back as the same number when rounded to
    // maxSignificant digits; positional up to that many integer digits,
    // else "1.5E+20" style. No thousands grouping.
    std::string FormatNumber(double value, int maxSignificant = 15) const;
    // Sign, digits with the regional separator, exponent, surrounding blanks.
    // Anything else, or a number out of the double's range, gives nullopt.
    std::optional<double> ParseNumber(std::string_view text) const;

    // Short date + " " + long time; the time is left out at midnight and the
    // date when it is 1899-12-30 (day 0).
    std::string FormatGeneralDate(double oleDate) const;
    // A date in the short-date field order, a time, or both; nullopt otherwise.
    std::optional<double> ParseGeneralDate(std::string_view text) const;

private:
    std::string m_decimal;
    std::string m_shortDate;
    std::string m_longTime;
};

} // namespace zel

// Rounding, display text and classification of readings.
#include "document/Evaluation.h"

#include "document/Value.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Regional.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zel {

namespace {

constexpr int kSignificantDigits = 15;

constexpr std::array<double, kMaxDecimals + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// x rounded to n decimals (0 <= n <= kMaxDecimals) as "0.050", "-12.35",
// "2." : a leading zero, '.' as separator, a sign only when nonzero. The
// rounding works on the 15 significant digits of x, in decimal.
std::string FixedText(double x, int n)
{
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, std::fabs(x));
    // "d.ddddddddddddddde+XX": 15 digits and the power of ten of the first one.
    std::string digits(1, scientific[0]);
    digits.append(scientific + 2, kSignificantDigits - 1);
    const int exponent = std::atoi(scientific + kSignificantDigits + 2);

    // units: the rounded value as a count of 10^-n, in decimal digits.
    const int kept = exponent + 1 + n;  // digits at or above the 10^-n place
    std::string units;
    if (kept >= kSignificantDigits) {
        units = digits + std::string(static_cast<size_t>(kept - kSignificantDigits), '0');
    } else if (kept >= 0) {
        units = digits.substr(0, static_cast<size_t>(kept));
        if (digits[static_cast<size_t>(kept)] >= '5') {
            auto digit = units.rbegin();
            for (; digit != units.rend() && *digit == '9'; ++digit)
                *digit = '0';
            if (digit == units.rend())
                units.insert(units.begin(), '1');
            else
                ++*digit;
        }
    }
    if (units.size() < static_cast<size_t>(n) + 1)
        units.insert(0, static_cast<size_t>(n) + 1 - units.size(), '0');

    const bool zero = units.find_first_not_of('0') == std::string::npos;
    std::string text = (x < 0 && !zero) ? "-" : "";
    text.append(units, 0, units.size() - static_cast<size_t>(n));
    text += '.';
    text.append(units, units.size() - static_cast<size_t>(n));
    return text;
}

int ClampDecimals(int decimals)
{
    return std::clamp(decimals, 0, kMaxDecimals);
}

} // namespace

ToleranceBounds BoundsOf(const Value& value)
{
    return {value.PlusTol(), value.MinusTol(), value.SoftPlusTol(), value.SoftMinusTol()};
}

int16_t ClassifyAgainstBounds(double x, const ToleranceBounds& bounds)
{
    if (x == 0)
        return status::kOK;
    if (x > bounds.plusTol || x < bounds.minusTol)
        return status::kError;
    if (x > bounds.softPlusTol || x < bounds.softMinusTol)
        return status::kWarning;
    return status::kOK;
}

double RoundToDecimals(double x, int decimals)
{
    if (decimals < 0)
        throw Error(err::kInvalidProcedureCall, "RoundToDecimals",
                    "Invalid procedure call: " + std::to_string(decimals) + " decimals");
    if (!std::isfinite(x))
        throw Error(err::kOverflow, "RoundToDecimals", "Overflow: the number is not finite");
    const int n = ClampDecimals(decimals);

    // Most readings already sit on a multiple of 10^-n (the report rounds
    // them, and snapshots store rounded values): then x is the double of a
    // decimal of at most 15 digits, which the digit rounding leaves alone.
    const double scale = kPowersOfTen[static_cast<size_t>(n)];
    const double units = std::nearbyint(x * scale);
    if (std::fabs(units) < 1e15 && units / scale == x)
        return x == 0 ? 0.0 : x;

    const std::string text = FixedText(x, n);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded == 0 ? 0.0 : rounded;
}

std::string FormatDecimals(double x, int decimals)
{
    if (!std::isfinite(x))
        return Regional::Current().FormatNumber(x);
    std::string text = FixedText(x, ClampDecimals(decimals));
    const size_t signLength = text[0] == '-' ? 1 : 0;
    if (text.compare(signLength, 2, "0.") == 0)
        text.erase(signLength, 1);
    const std::string& separator = Regional::Current().DecimalSeparator();
    text.replace(text.find('.'), 1, separator);
    return text;
}

std::optional<double> ReadDisplayNumber(std::string_view text)
{
    const std::string& separator = Regional::Current().DecimalSeparator();
    if (text == separator || (text.size() == separator.size() + 1 && text[0] == '-' &&
                              text.substr(1) == separator))
        return 0.0;
    return Regional::Current().ParseNumber(text);
}

} // namespace zel

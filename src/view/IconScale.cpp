/*
 * Reads the icon scale setting and turns it into a drawing factor. FromStation opens the station
 * key only if it exists and passes its string to Parse. Parse maps text to Off, Auto or Fixed,
 * with Off as the default for anything unreadable. Wanted gives the factor for a given zoom.
 */
#include "view/IconScale.h"

#include "platform/RegEntry.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zel {

IconScale IconScale::Parse(std::string_view text)
{
    text = TrimBlanks(text);
    if (EqualsIgnoringAsciiCase(text, "auto"))
        return {Mode::Auto, 1};
    double factor = 0;
    // from_chars reads the C form whatever the locale: a setting means the same on every station.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    // "0" parses to 0 and fails factor <= 0, so it gives Off like "", "-1", "2x", "8.5" or "inf";
    // "1.5" gives Fixed 1.5.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(factor) || factor <= 0 ||
        factor > kLargestFactor)
        return {};
    return {Mode::Fixed, factor};
}

IconScale IconScale::FromStation()
{
    RegEntry station;
    if (!station.TestKey(kStationKey))
        return {};
    station.OpenKey(kStationKey);
    return Parse(station.GetString(kSettingName));
}

double IconScale::Wanted(double zoom) const
{
    switch (mode) {
    case Mode::Auto:
        // Auto follows the zoom within 1..kLargestFactor: 0.5 gives 1, 3 gives 3, 12 gives 8, and
        // a NaN or infinite zoom gives 1.
        return std::isfinite(zoom) ? std::clamp(zoom, 1.0, kLargestFactor) : 1.0;
    case Mode::Fixed:
        return factor;
    case Mode::Off:
        break;
    }
    return 1;
}

} // namespace zel

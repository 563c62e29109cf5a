// How large a station draws the icons of a slide: as the slide stores them
// (Off), grown with the slide's zoom so that they can be read from across the
// room (Auto), or by a fixed factor. Read from the text a setting holds.
#pragma once

#include <string_view>

namespace zel {

struct IconScale {
    enum class Mode { Off = 0, Auto = 1, Fixed = 2 };
    // A fixed factor above this is taken for a typing error.
    static constexpr double kLargestFactor = 8;
    // The value below the station key that holds the setting.
    static constexpr const char* kSettingName = "IconScale";

    Mode mode = Mode::Off;
    double factor = 1;  // Fixed only

    // "0" or empty: Off; "auto" in any letter case: Auto; a number with a
    // decimal point above 0 and up to kLargestFactor: Fixed. Anything else
    // (a negative number, text, a factor out of range) is Off, so that an
    // unreadable setting draws the icons as stored.
    static IconScale Parse(std::string_view text);
    // The station's setting; Off when the station key or the value is missing.
    static IconScale FromStation();

    // The factor the icons get on a slide shown `zoom` times its laid-out
    // size, before the slide view keeps neighbours apart: Off 1, Fixed its
    // factor, Auto the zoom but never below 1 (a small window draws icons at
    // their stored size, not smaller).
    double Wanted(double zoom) const;

    bool operator==(const IconScale&) const = default;
};

} // namespace zel

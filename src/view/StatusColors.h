// The colours of the four tolerance statuses (red in the low byte) and the
// monitor settings that store them, declared once in the manner of KConfig's
// addItem: one row per colour gives the value name under the monitor's key,
// the default and the colour it fills; the defaults, the reader and the
// writer of the group all go through these rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zel {

class RegEntry;

struct StatusColors {
    // The defaults of the settings below.
    constexpr StatusColors();
    constexpr StatusColors(int32_t emptyColor, int32_t okColor, int32_t warningColor, int32_t errorColor)
        : empty(emptyColor), ok(okColor), warning(warningColor), error(errorColor)
    {
    }

    // 1 OK, 2 warning, 3 error, anything else empty.
    int32_t ForStatus(int16_t status) const;

    int32_t empty;
    int32_t ok;
    int32_t warning;
    int32_t error;

    friend bool operator==(const StatusColors&, const StatusColors&) = default;
};

struct StatusColorSetting {
    std::string_view valueName;
    int32_t defaultColor;
    int32_t StatusColors::*color;

    // The stored text's field 0, or the default when it is missing or not a number.
    void Read(const RegEntry& key, StatusColors& colors) const;
    // The decimal text of the colour; raises what the key raises.
    void Write(RegEntry& key, const StatusColors& colors) const;
};

// In the order the properties window shows them.
inline constexpr std::array<StatusColorSetting, 4> kStatusColorSettings{{
    {"EmptyColor", 0xFFFF00, &StatusColors::empty},   // cyan
    {"OKColor", 0x00FF00, &StatusColors::ok},         // green
    {"WarningColor", 0x00FFFF, &StatusColors::warning},  // yellow
    {"ErrorColor", 0x0000FF, &StatusColors::error},   // red
}};

constexpr StatusColors::StatusColors() : empty(0), ok(0), warning(0), error(0)
{
    for (const StatusColorSetting& setting : kStatusColorSettings)
        this->*setting.color = setting.defaultColor;
}

// Every colour from the open key, each with its default.
StatusColors ReadStatusColors(const RegEntry& key);

} // namespace zel

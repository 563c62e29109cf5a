/*
 * Maps a tolerance status to its colour and moves each colour between a settings key and a
 * StatusColors through the rows of kStatusColorSettings, whose member pointers name the colour
 * each row fills.
 */
#include "view/StatusColors.h"

#include "platform/RegEntry.h"
#include "platform/modUtilities.h"

#include <string>

namespace zel {

int32_t StatusColors::ForStatus(int16_t status) const
{
    switch (status) {
    case 1: return ok;
    case 2: return warning;
    case 3: return error;
    default: return empty;
    }
}

void StatusColorSetting::Read(const RegEntry& key, StatusColors& colors) const
{
    // The row's member pointer picks which of the four colours this read overwrites, so reading
    // every row fills all four.
    colors.*color = GetLongField(key.GetString(valueName), 0, defaultColor);
}

void StatusColorSetting::Write(RegEntry& key, const StatusColors& colors) const
{
    key.SetString(valueName, std::to_string(colors.*color));
}

// Starts from the defaults, then lets each row overwrite its own member.
StatusColors ReadStatusColors(const RegEntry& key)
{
    StatusColors colors;
    for (const StatusColorSetting& setting : kStatusColorSettings)
        setting.Read(key, colors);
    return colors;
}

} // namespace zel

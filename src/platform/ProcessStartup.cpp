/*
 * Reads the stored language through RegEntry, falling back to the default on any failure. It then
 * applies the chosen language to the resource strings and the help-file lookup.
 */
#include "ProcessStartup.h"

#include "Error.h"
#include "RegEntry.h"
#include "Variant.h"
#include "modStringRes.h"
#include "modUtilities.h"

namespace zel {

namespace {

constexpr int32_t kDefaultLanguage = 1033;

} // namespace

int32_t StartupLanguage()
{
    try {
        RegEntry settings;
        if (!settings.TestKey(kInstallSettingsKey))
            return kDefaultLanguage;
        settings.OpenKey(kInstallSettingsKey);
        const std::string value = settings.GetString("DefaultLanguage");
        return value.empty() ? kDefaultLanguage : Variant(value).ToInt32();
    } catch (const Error&) {
        return kDefaultLanguage;
    }
}

int32_t RunProcessStartup(std::optional<int32_t> language)
{
    // value_or evaluates StartupLanguage even when an override is given, so the settings are read
    // in either case.
    const int32_t chosen = language.value_or(StartupLanguage());
    SetResourceLanguage(chosen);
    ResetResources();
    FindHelpFile(chosen, "RV");
    return chosen;
}

} // namespace zel

// What every program of the project does once when its process starts:
// choose the start-up language (the setting "DefaultLanguage" of
// "Orvane\Settings", else 1033), select it for the resource strings and
// choose the help file with the prefix "RV".
#pragma once

#include <cstdint>
#include <optional>

namespace zel {

// "DefaultLanguage" of "Orvane\Settings" as a number; 1033 when the key or
// value is missing, empty, not a number, or the settings cannot be read.
int32_t StartupLanguage();

// Runs the start-up with the given language instead of the stored one when
// there is one (a command-line override); returns the language used.
int32_t RunProcessStartup(std::optional<int32_t> language = std::nullopt);

} // namespace zel

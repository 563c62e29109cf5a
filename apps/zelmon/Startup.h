// Process start-up shared by every subcommand: language and help file, and
// the --language override, which is taken out of the argument list.
#pragma once

#include "Command.h"

namespace zelmon {

void ApplyStartup(Args& args);

} // namespace zelmon

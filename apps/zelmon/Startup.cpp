#include "Startup.h"

#include <algorithm>

namespace zelmon {

void ApplyStartup(Args& args)
{
    // The language catalogs arrive with the string service; until then only
    // the option itself is removed.
    auto it = std::find(args.begin(), args.end(), "--language");
    if (it != args.end())
        args.erase(it, std::min(it + 2, args.end()));
}

} // namespace zelmon

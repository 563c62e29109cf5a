// zelmon strings NUMBER [ARG...]: a resource string of the current language
// with its placeholders filled, for checking the catalogs.
#include "CommandSupport.h"
#include "CommandUsage.h"

#include "platform/modStringRes.h"

#include <iostream>

namespace zelmon {
namespace {

int Strings(const Args& args)
{
    if (args.empty() || args.size() > 11)
        return -1;
    const auto id = ParseWholeNumber<int32_t>(args[0]);
    if (!id)
        return -1;
    const std::vector<std::string> values(args.begin() + 1, args.end());
    std::cout << zel::FormatResString(*id, values) << "\n";
    return 0;
}

const Registration kStrings(MakeCommand("strings", "[--language LCID] NUMBER [ARG...]",
                                        "print resource string NUMBER with %0%..%9% filled by the ARGs", Strings));

} // namespace
} // namespace zelmon

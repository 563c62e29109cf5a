// zelmon strings NUMBER [ARG...]: a resource string of the current language
// with its placeholders filled, for checking the catalogs.
#include "CommandUsage.h"

#include "platform/modStringRes.h"

#include <charconv>
#include <iostream>

namespace zelmon {
namespace {

int Strings(const Args& args)
{
    int32_t id = 0;
    if (args.empty() || args.size() > 11)
        return -1;
    const auto [end, error] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), id);
    if (error != std::errc() || end != args[0].data() + args[0].size())
        return -1;
    const std::vector<std::string> values(args.begin() + 1, args.end());
    std::cout << zel::FormatResString(id, values) << "\n";
    return 0;
}

const Registration kStrings(MakeCommand("strings", "[--language LCID] NUMBER [ARG...]",
                                        "print resource string NUMBER with %0%..%9% filled by the ARGs", Strings));

} // namespace
} // namespace zelmon

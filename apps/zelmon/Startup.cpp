/*
 * Runs the process start-up with the language taken from the arguments: every "--language LCID" or
 * "--language=LCID" is removed from args, the last one wins, and a missing or non-numeric value
 * throws zel::Error before start-up runs.
 */
#include "Startup.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/ProcessStartup.h"
#include "platform/Variant.h"

#include <optional>

namespace zelmon {

namespace {

// Takes "--language LCID" (or "--language=LCID") out of the arguments.
std::optional<int32_t> TakeLanguageOption(Args& args)
{
    std::optional<int32_t> language;
    for (auto it = args.begin(); it != args.end();) {
        std::string value;
        size_t taken = 0;
        if (*it == "--language") {
            if (it + 1 == args.end())
                throw zel::Error(zel::err::kTypeMismatch, "zelmon", "--language needs a language number (e.g. 1031)");
            value = *(it + 1);
            taken = 2;
        } else if (it->rfind("--language=", 0) == 0) {
            // 11 is the length of "--language=", so the rest of the argument is the value.
            value = it->substr(11);
            taken = 1;
        } else {
            ++it;
            continue;
        }
        try {
            language = zel::Variant(value).ToInt32();
        } catch (const zel::Error&) {
            throw zel::Error(zel::err::kTypeMismatch, "zelmon",
                             "--language needs a language number, not '" + value + "'");
        }
        // erase returns the element after the removed ones, so the loop goes on without stepping.
        it = args.erase(it, it + static_cast<std::ptrdiff_t>(taken));
    }
    return language;
}

} // namespace

void ApplyStartup(Args& args)
{
    zel::RunProcessStartup(TakeLanguageOption(args));
}

} // namespace zelmon

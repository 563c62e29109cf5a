// libFuzzer target: scenario files of any bytes. Reading either gives the
// lines or raises a zel::Error naming the bad line; nothing else escapes.
#include "platform/Error.h"
#include "scenario/ScenarioReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        zel::scenario::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zel::Error&) {
        // a refused scenario, as any bad file is
    }
    return 0;
}

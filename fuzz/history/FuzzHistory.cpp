// libFuzzer target: a history folder's History.log read by the history.
#include "HistoryFuzzing.h"

#include "platform/Regional.h"
#include "platform/modStringRes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<zelfuzz::HistoryFuzzFolder> g_folder;

void RemoveFolder()
{
    g_folder.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = std::make_unique<zelfuzz::HistoryFuzzFolder>();
    std::atexit(RemoveFolder);
    // Fixed regional formats, so that the seeds' timestamps parse on any
    // machine, and a settings store of our own instead of the user's.
    setenv("ZELMON_DECIMAL", ".", 1);
    setenv("ZELMON_SHORT_DATE", "M/d/yyyy", 1);
    setenv("ZELMON_LONG_TIME", "h:mm:ss tt", 1);
    setenv("ZELMON_REGISTRY", (g_folder->Directory() + "/settings.db").c_str(), 1);
    zel::Regional::Reload();
    zel::SetResourceLanguage(1033);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_folder->Read(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

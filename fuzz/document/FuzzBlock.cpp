// libFuzzer target: the block text reader and the slide-show text loader.
#include "DocumentFuzzInputs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zelfuzz::ReadAsBlockText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

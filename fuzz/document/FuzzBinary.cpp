// libFuzzer target: the binary slide-show reader.
#include "DocumentFuzzInputs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zelfuzz::ReadAsBinary(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

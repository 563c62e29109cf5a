// INI files of any bytes: reading never fails, and a write changes only the
// line it must, so every other byte of the file survives it.
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zel::IniFile ini(bytes);
    if (ini.Bytes() != bytes)
        std::abort();  // parsing alone must keep the file as it was
    ini.Get("SlideShow", "File");
    if (ini.Set("SlideShow", "File", "C:\\Shows\\Br\xC3\xA4""cket.txt")) {
        if (ini.Get("slideshow", "FILE") != "C:\\Shows\\Br\xC3\xA4""cket.txt")
            std::abort();
        const std::string written = ini.Bytes();
        if (zel::IniFile(written).Bytes() != written)
            std::abort();
    }
    return 0;
}

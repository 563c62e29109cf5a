// Texts the platform reads from outside: numbers and dates in regional form,
// language catalogs, code-page bytes. Nothing crashes; what is read back
// after writing is the same.
#include "platform/Regional.h"
#include "platform/ResourceCatalog.h"
#include "platform/TextCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const zel::Regional german(",", "dd.MM.yyyy", "HH:mm:ss");
    static const zel::Regional us(".", "M/d/yyyy", "h:mm:ss tt");
    for (const zel::Regional* regional : {&german, &us}) {
        if (const auto number = regional->ParseNumber(text)) {
            const auto back = regional->ParseNumber(regional->FormatNumber(*number, 17));
            if (!back || *back != *number)
                std::abort();
        }
        if (const auto date = regional->ParseGeneralDate(text)) {
            const auto back = regional->ParseGeneralDate(regional->FormatGeneralDate(*date));
            if (!back || std::fabs(*back - *date) > 1.0 / 86400)
                std::abort();
        }
    }
    zel::ResourceCatalog::Parse(text).Find(30000);
    if (zel::codec::FromUtf8(zel::codec::ToUtf8(text)) != text)
        std::abort();
    zel::codec::UpperCase(text);
    return 0;
}

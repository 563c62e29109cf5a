// libFuzzer target: the EMF player (loading and drawing).
#include "MetafileFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zelfuzz::EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zelfuzz::PlayMetafileInput(data, size, zelfuzz::MetafileKind::Emf);
    return 0;
}

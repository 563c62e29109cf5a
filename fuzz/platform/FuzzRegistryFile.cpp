// Registry exports of any bytes: an import either applies or raises a
// zel::Error, and a refused file leaves the store as it was.
#include "platform/Error.h"
#include "platform/RegistryFile.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A private store for the run, removed when the fuzzer exits.
class FuzzStore {
public:
    FuzzStore()
        : m_file(std::filesystem::temp_directory_path() / ("zelfuzz-registry-" + std::to_string(::getpid()) + ".db"))
    {
        std::filesystem::remove(m_file);
        m_store = std::make_unique<zel::SettingsStore>(m_file);
        m_store->CreateKey("SOFTWARE\\Carvell\\Seed");
        m_store->SetValue("SOFTWARE\\Carvell\\Seed", "Value", "kept");
    }
    ~FuzzStore()
    {
        m_store.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(m_file.string() + suffix);
    }
    zel::SettingsStore& Get() { return *m_store; }

private:
    std::filesystem::path m_file;
    std::unique_ptr<zel::SettingsStore> m_store;
};

zel::SettingsStore& Store()
{
    static FuzzStore store;
    return store.Get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zel::SettingsStore& store = Store();
    const std::string before = zel::RegistryFile::Export(store, "");
    try {
        zel::RegistryFile::Import(store, bytes, "fuzz.reg");
    } catch (const zel::Error&) {
        if (zel::RegistryFile::Export(store, "") != before)
            std::abort();  // a refused file changed the store
    }
    return 0;
}

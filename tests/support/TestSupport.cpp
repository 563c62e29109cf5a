/*
 * Implements the shared test helpers: TempDir makes a uniquely named folder under the system
 * temporary folder and points ZELMON_REGISTRY into it until destruction, the data-folder functions
 * return paths fixed at build time, and ErrorOf turns a thrown zel::Error into a value.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zeltest {

TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // Up to 100 random names are tried; create_directory returns false when the name already
    // exists and throws on other failures.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("zeltest-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            break;
        }
    }
    if (m_path.empty())
        throw std::runtime_error("cannot create a temporary folder");
    // The earlier value, set or absent, is remembered so the destructor restores exactly that
    // state.
    if (const char* old = std::getenv("ZELMON_REGISTRY")) {
        m_hadRegistry = true;
        m_oldRegistry = old;
    }
    setenv("ZELMON_REGISTRY", (m_path / "registry.db").c_str(), 1);
}

TempDir::~TempDir()
{
    if (m_hadRegistry)
        setenv("ZELMON_REGISTRY", m_oldRegistry.c_str(), 1);
    else
        unsetenv("ZELMON_REGISTRY");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path DataDir()
{
    return ZEL_TEST_DATA;
}

std::filesystem::path SharedTestData()
{
    const std::filesystem::path dir = ZEL_SHARED_TESTDATA;
    // Only an existing folder is returned, so ZEL_REQUIRE_SHARED_TESTDATA can skip on an empty
    // path.
    return std::filesystem::is_directory(dir) ? dir : std::filesystem::path();
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

zel::Error ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const zel::Error& error) {
        return error;
    }
    // Only zel::Error is caught, so any other exception passes through; number 0 marks that
    // nothing was thrown.
    return zel::Error(0, "", "");
}

int32_t ErrorNumberOf(const std::function<void()>& action)
{
    return ErrorOf(action).Number();
}

} // namespace zeltest

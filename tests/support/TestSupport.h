// Helpers every test suite shares: a private temporary folder per test and
// the places of test data, so that no test touches the user's home.
#pragma once

#include "platform/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zeltest {

// A fresh folder removed with everything in it when the object goes away.
// It also points ZELMON_REGISTRY at a settings database inside it, so each
// test has its own store.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
    std::string m_oldRegistry;
    bool m_hadRegistry = false;
};

// tests/data of the project.
std::filesystem::path DataDir();
// Real files written by other programs (../shared/testdata); empty path when absent.
std::filesystem::path SharedTestData();

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The error the action raises; Error(0, "", "") when it raises none.
zel::Error ErrorOf(const std::function<void()>& action);
// The number of that error; 0 when it raises none.
int32_t ErrorNumberOf(const std::function<void()>& action);

} // namespace zeltest

// Skips the current test when the shared test data folder is not there.
#define ZEL_REQUIRE_SHARED_TESTDATA()                                                   \
    do {                                                                                \
        if (::zeltest::SharedTestData().empty())                                        \
            GTEST_SKIP() << "shared test data folder not present";                      \
    } while (0)

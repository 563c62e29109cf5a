// Runs zelmon as a child process for the end-to-end tests: an argument
// vector (no shell), a private folder with its own settings store and the C
// locale; standard output and error are collected whole.
#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace zeltest {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;

    bool Prints(const std::string& text) const { return out.find(text) != std::string::npos; }
    bool Complains(const std::string& text) const { return err.find(text) != std::string::npos; }
    std::vector<std::string> Lines() const;
};

// The examples folder of the source tree.
std::filesystem::path ExamplesDir();
// The built zelmon program.
std::filesystem::path ZelmonProgram();
// The test's environment for a child: the given settings store and the C locale.
std::vector<std::string> ChildEnvironment(const std::string& registry);

class ZelmonTest : public ::testing::Test {
protected:
    ProgramRun Zelmon(std::initializer_list<std::string> arguments)
    {
        return Zelmon(std::vector<std::string>(arguments));
    }
    ProgramRun Zelmon(const std::vector<std::string>& arguments);

    // The example names its files on drive C:.
    void MapExampleDrive();

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    TempDir dir;
};

} // namespace zeltest

#define EXPECT_EXIT_CODE(run, code) EXPECT_EQ((run).exitCode, code) << "stdout:\n" << (run).out << "stderr:\n" << (run).err
#define ASSERT_EXIT_CODE(run, code) ASSERT_EQ((run).exitCode, code) << "stdout:\n" << (run).out << "stderr:\n" << (run).err

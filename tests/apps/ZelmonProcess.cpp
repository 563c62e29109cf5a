/*
 * Starts the built zelmon from an argument vector with no shell, waits for it, and returns its
 * exit code and everything it wrote. Each run reads no input, has ZELMON_REGISTRY pointed at
 * registry.db in the fixture's folder, and uses the C locale. Output and errors go to files in
 * that folder and are read back once the child ends.
 */
#include "ZelmonProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace zeltest {

namespace {

namespace fs = std::filesystem;

// The argv/envp form of a list of strings, pointing into it.
std::vector<char*> NullTerminated(std::vector<std::string>& texts)
{
    // The pointers aim into the strings' own buffers, so texts must outlive them and stay
    // unchanged. The trailing null ends the list, as argv and envp require.
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> ProgramRun::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Splits on newline only. A trailing newline adds no empty last line, and a carriage return
    // stays on its line, so "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

fs::path ExamplesDir()
{
    return fs::path(ZEL_SOURCE_DIR) / "examples";
}

fs::path ZelmonProgram()
{
    return fs::path(ZEL_BIN_DIR) / "zelmon";
}

std::vector<std::string> ChildEnvironment(const std::string& registry)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // An entry without '=' yields its whole text as the name. The three names are dropped
        // before being appended again so the child gets one value each: an inherited
        // LANG=en_US.UTF-8 never reaches it, only LANG=C does.
        const std::string name = text.substr(0, text.find('='));
        if (name != "ZELMON_REGISTRY" && name != "LANG" && name != "LC_ALL")
            environment.push_back(text);
    }
    environment.push_back("ZELMON_REGISTRY=" + registry);
    environment.push_back("LANG=C");
    environment.push_back("LC_ALL=C");
    return environment;
}

ProgramRun ZelmonTest::Zelmon(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{ZelmonProgram().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argvPointers = NullTerminated(argv);
    std::vector<std::string> environment = ChildEnvironment(Path("registry.db"));
    const std::vector<char*> environmentPointers = NullTerminated(environment);

    const std::string outFile = Path("zelmon.out");
    const std::string errFile = Path("zelmon.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Truncating means each call sees only its own run's output, since the file names are fixed
    // within the folder.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (spawnError != 0) {
        run.err = std::string("cannot start zelmon: ") + std::strerror(spawnError);
        return run;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gets -1, the same value a run that never started keeps.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(outFile);
    run.err = ReadBytes(errFile);
    return run;
}

void ZelmonTest::MapExampleDrive()
{
    // The mapping is written to the registry.db under this fixture's folder, so it holds only for
    // zelmon runs from the same test object.
    ASSERT_EQ(Zelmon({"reg", "set", "Platform\\Drives", "C", (ExamplesDir() / "cmm").string()}).exitCode, 0);
}

} // namespace zeltest

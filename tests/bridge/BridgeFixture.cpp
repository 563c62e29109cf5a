/*
 * Gives every bridge test a settings store holding the flange example, then starts zelmon host (or
 * any program) as a child that shares that store, and reads values back the way zelmon reg get
 * prints them. SetUp writes the history folder, the monitor's name and the status monitor's name
 * before any test body runs. StartBridge builds the argument vector, stores the child in bridge,
 * then attaches client to that child's channel.
 */
#include "BridgeFixture.h"

#include <filesystem>

namespace zeltest {

void BridgeTest::SetUp()
{
    MapExampleDrive();
    // The folder is made before its path is stored as HistoryDirectory, so it already exists when
    // any child starts.
    std::filesystem::create_directories(dir / "history");
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "HistoryDirectory", Path("history")}), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", kMonitorKey, "Name", "FL-200"}), 0);
    ASSERT_EXIT_CODE(Zelmon({"reg", "set", kStatusKey, "Name", "Status"}), 0);
}

std::unique_ptr<ChildProcess> BridgeTest::Start(const std::vector<std::string>& arguments)
{
    // Every child gets the test's registry.db through its environment and sends standard error to
    // child.err in the test's folder.
    return std::make_unique<ChildProcess>(arguments, ChildEnvironment(Path("registry.db")), dir / "child.err");
}

void BridgeTest::StartBridge(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{ZelmonProgram().string(), "host"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    bridge = Start(argv);
    client = std::make_unique<BridgeClient>(bridge->Channel());
}

json BridgeTest::Context()
{
    return {{"machineKey", "CMM1"},
            {"userKey", "Users\\Operator"},
            {"language", 1033},
            {"commonDataProcess", 0},
            {"commonDataHandle", 0}};
}

std::string BridgeTest::Setting(const std::string& key, const std::string& name)
{
    std::string value = Zelmon({"reg", "get", key, name}).out;
    // Strips the line ends reg get prints, e.g. "1\r\n" becomes "1", so values compare with plain
    // strings; a missing value stays empty.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

} // namespace zeltest

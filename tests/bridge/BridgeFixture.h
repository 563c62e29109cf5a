// zelmon host as a test drives it: a settings store with the flange example
// (drive C:, a history folder, the monitor's and the status monitor's keys),
// the bridge started as a child process and a client talking to it.
#pragma once

#include "BridgeClient.h"
#include "apps/ZelmonProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace zeltest {

inline constexpr const char* kMonitorKey = "Monitors\\ZELMonitor";
inline constexpr const char* kStatusKey = "Monitors\\Status";
inline constexpr const char* kFlangeSettings = "C:\\Programs\\FL200\\FL200.INI";

class BridgeTest : public ZelmonTest {
protected:
    void SetUp() override;

    // Starts a program with the test's settings store; `arguments[0]` is its path.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments);
    // Starts zelmon host with those arguments and a client on its standard input and output.
    void StartBridge(const std::vector<std::string>& arguments = {});

    // The context object a host hands Initialize.
    static json Context();
    // A registry value as zelmon reg get prints it; empty when there is none.
    std::string Setting(const std::string& key, const std::string& name);

    std::unique_ptr<ChildProcess> bridge;
    std::unique_ptr<BridgeClient> client;
};

} // namespace zeltest

// Building a Command whose run function reports bad arguments by returning
// -1: the usage is printed to standard error then, with exit code 2.
#pragma once

#include "Command.h"

namespace zelmon {

inline Command MakeCommand(std::string name, std::string usage, std::string summary, int (*run)(const Args&))
{
    Command command{std::move(name), std::move(usage), std::move(summary), {}};
    command.run = [command, run](const Args& args) {
        const int code = run(args);
        return code < 0 ? PrintUsage(command, true) : code;
    };
    return command;
}

} // namespace zelmon

// Subcommands of the zelmon program. Each Cmd*.cpp file registers its
// commands with a static Registration; main() dispatches on the longest
// registered name that the arguments start with ("show render", "reg get").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelmon {

using Args = std::vector<std::string>;

struct Command {
    std::string name;     // one or more words, e.g. "show check"
    std::string usage;    // arguments after the name, for --help
    std::string summary;  // one line
    std::function<int(const Args&)> run;  // arguments after the name; returns the exit code
};

std::vector<Command>& Commands();

struct Registration {
    explicit Registration(Command command) { Commands().push_back(std::move(command)); }
};

// Prints "usage: zelmon NAME USAGE" and the summary; used for --help and bad arguments.
int PrintUsage(const Command& command, bool toError);

} // namespace zelmon

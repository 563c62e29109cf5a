// zelmon: the command-line program of the project. Every subcommand catches
// the system's errors and prints them as "Error NUMBER at SOURCE: DESCRIPTION".
#include "Command.h"
#include "Startup.h"

#include "platform/Error.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace zelmon {

std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

int PrintUsage(const Command& command, bool toError)
{
    std::ostream& out = toError ? std::cerr : std::cout;
    out << "usage: zelmon " << command.name << (command.usage.empty() ? "" : " ") << command.usage
        << "\n  " << command.summary << "\n  --language LCID  language of the texts (e.g. 1031)\n";
    return toError ? 2 : 0;
}

namespace {

size_t WordCount(const std::string& name)
{
    return static_cast<size_t>(std::count(name.begin(), name.end(), ' ')) + 1;
}

bool Matches(const Command& command, const Args& args)
{
    std::istringstream words(command.name);
    std::string word;
    size_t i = 0;
    while (words >> word) {
        if (i >= args.size() || args[i] != word)
            return false;
        ++i;
    }
    return true;
}

int PrintOverview()
{
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    std::cout << "usage: zelmon COMMAND [ARGS...] [--language LCID]\n\ncommands:\n";
    for (const auto& command : commands)
        std::cout << "  " << command.name << " " << command.usage << "\n      " << command.summary << "\n";
    std::cout << "\n'zelmon COMMAND --help' describes one command.\n";
    return 0;
}

} // namespace
} // namespace zelmon

int main(int argc, char** argv)
{
    using namespace zelmon;
    Args args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return PrintOverview();

    try {
        ApplyStartup(args);  // removes --language LCID from args

        const Command* best = nullptr;
        for (const auto& command : Commands())
            if (Matches(command, args) && (!best || WordCount(command.name) > WordCount(best->name)))
                best = &command;
        if (!best) {
            std::cerr << "zelmon: unknown command '" << args[0] << "' (try zelmon --help)\n";
            return 2;
        }
        const Args rest(args.begin() + static_cast<std::ptrdiff_t>(WordCount(best->name)), args.end());
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end())
            return PrintUsage(*best, false);
        return best->run(rest);
    } catch (const zel::Error& error) {
        std::cerr << error.Report() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "zelmon: " << error.what() << "\n";
    }
    return 1;
}

// The commands of the zelmon program: one CLI11 parser (built in main.cpp)
// whose subcommands are the commands; a two-word command ("reg get",
// "show render") is a subcommand of its group ("reg", "show").
//
// Adding a command:
//   1. In a new CmdName.cpp, write the command's options as a struct and its
//      work as `int Name(const NameOptions&)` (0 done, 1 failed after saying
//      why; a zel::Error thrown is printed and gives 1 too), and a
//      registration function that declares the options on the CLI::App that
//      AddCommand returns (CommandSupport.h has the shared option helpers):
//          void AddNameCommand(CLI::App& parent)
//          {
//              const auto [command, options] = AddCommand(parent, "name", "one line for --help", Name);
//              command.add_option("FILE", options.file, "...")->required();
//              command.add_flag("--trace", options.trace, "...");
//              AddParsedOption(command, "--pace", options.pace, WholeNumber(0, 60000), "...")->type_name("MS");
//          }
//   2. Declare the registration function below and call it from
//      BuildCommandLine in main.cpp (the group as parent for a two-word
//      command, AddGroup for a new group).
//   3. Add the file to CMakeLists.txt.
// CLI11 checks the command line before any work starts: a missing, extra or
// bad argument exits with code 2. --language and --help need nothing from a
// command.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace zelmon {

// A command just added: its parser and the options its work will get.
template <class Options>
struct NewCommand {
    CLI::App& command;
    Options& options;
};

// Adds the command `name` below parent. Its work runs with the options once
// the whole command line has been read and checked, after the start-up (the
// language); a non-zero result becomes the exit code.
template <class Options>
NewCommand<Options> AddCommand(CLI::App& parent, const std::string& name, const std::string& description,
                               int (*work)(const Options&))
{
    auto options = std::make_shared<Options>();
    CLI::App& command = *parent.add_subcommand(name, description);
    command.callback([options, work] {
        if (const int code = work(*options); code != 0)
            throw CLI::RuntimeError(code);  // CLI11's way out of a callback with an exit code, printing nothing
    });
    return {command, *options};
}

// Adds a group of two-word commands ("reg" for "reg get", "reg set" ...):
// one of its commands must follow it.
CLI::App& AddGroup(CLI::App& parent, const std::string& name, const std::string& description);

// The registration functions of the Cmd*.cpp files, in the order --help lists them.
void AddRegCommands(CLI::App& reg);              // CmdReg.cpp
void AddIniCommands(CLI::App& ini);              // CmdIni.cpp
void AddStringsCommand(CLI::App& zelmon);        // CmdStrings.cpp
void AddShowFileCommands(CLI::App& show);        // CmdShow.cpp: check, convert, dump
void AddShowRenderCommand(CLI::App& show);       // CmdRender.cpp
void AddPictureCommands(CLI::App& picture);      // CmdPicture.cpp
void AddEvaluationCommands(CLI::App& zelmon);    // CmdEvaluate.cpp: evaluate, average
void AddHistoryCommands(CLI::App& history);      // CmdHistory.cpp
void AddRunCommand(CLI::App& zelmon);            // CmdRun.cpp
void AddSettingsDialogCommands(CLI::App& zelmon);  // CmdSettingsDialogs.cpp: properties, setup-show
void AddReportCommand(CLI::App& zelmon);         // CmdReport.cpp
void AddHostCommand(CLI::App& zelmon);           // CmdHost.cpp
void AddDashboardCommand(CLI::App& zelmon);      // CmdDashboard.cpp

} // namespace zelmon

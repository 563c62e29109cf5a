// zelmon: the command-line program of the project. One CLI11 parser reads
// every command; exit codes are the same for all of them: 0 done, 1 the work
// failed (a zel::Error printed as "Error NUMBER at SOURCE: DESCRIPTION"),
// 2 the command line was wrong (the reason and where to find help on
// standard error).
#include "Command.h"
#include "CommandSupport.h"

#include "platform/Error.h"
#include "platform/ProcessStartup.h"
#include "platform/Variant.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

namespace zelmon {

CLI::App& AddGroup(CLI::App& parent, const std::string& name, const std::string& description)
{
    CLI::App& group = *parent.add_subcommand(name, description);
    group.require_subcommand(1);
    return group;
}

namespace {

constexpr int kUsageError = 2;

// A language number as the system reads numbers (blanks, decimals, rounding).
ArgumentFormat<int32_t> LanguageNumber()
{
    return {[](std::string_view text) -> std::optional<int32_t> {
                try {
                    return zel::Variant(std::string(text)).ToInt32();
                } catch (const zel::Error&) {
                    return std::nullopt;
                }
            },
            "a language number (e.g. 1031)"};
}

void BuildCommandLine(CLI::App& zelmon)
{
    AddRegCommands(AddGroup(zelmon, "reg", "the settings (registry) below SOFTWARE\\Carvell"));
    AddIniCommands(AddGroup(zelmon, "ini", "part program settings (INI) files"));
    AddStringsCommand(zelmon);
    CLI::App& show = AddGroup(zelmon, "show", "slide shows: check, convert, dump and render them");
    AddShowFileCommands(show);
    AddShowRenderCommand(show);
    AddPictureCommands(AddGroup(zelmon, "picture", "metafile and bitmap pictures"));
    AddEvaluationCommands(zelmon);
    AddHistoryCommands(AddGroup(zelmon, "history", "the inspection history"));
    AddRunCommand(zelmon);
    AddSettingsDialogCommands(zelmon);
    AddReportCommand(zelmon);
    AddHostCommand(zelmon);
    AddDashboardCommand(zelmon);
}

std::string Joined(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

// The innermost command the arguments named: zelmon itself, a group or a command.
const CLI::App& ChosenCommand(const CLI::App& zelmon)
{
    const CLI::App* command = &zelmon;
    while (!command->get_subcommands().empty())
        command = command->get_subcommands().front();
    return *command;
}

// The words after "zelmon" that name the command ("reg get"); empty for zelmon itself.
std::string CommandPath(const CLI::App& command)
{
    const CLI::App* parent = command.get_parent();
    return parent ? Joined(CommandPath(*parent), command.get_name()) : "";
}

// CLI11's reason, except for a group (or zelmon itself) without a command
// after it: that reason names the unknown or missing command. (Option
// groups such as --text|--binary are subcommands without a name.)
std::string UsageFailure(const CLI::App* zelmon, const CLI::Error& error)
{
    const CLI::App& chosen = ChosenCommand(*zelmon);
    const std::string path = CommandPath(chosen);
    std::string reason = error.what();
    const bool isGroup = !chosen.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }).empty();
    if (error.get_name() == "RequiredError" && isGroup) {
        const std::vector<std::string> left = zelmon->remaining();
        if (left.empty())
            reason = "'" + Joined("zelmon", path) + "' needs a command";
        else if (left.front().starts_with('-'))
            reason = "unknown option '" + left.front() + "'";
        else
            reason = "unknown command '" + Joined(path, left.front()) + "'";
    }
    return "zelmon: " + reason + "\nRun '" + Joined("zelmon", path) + " --help' for more information.\n";
}

} // namespace
} // namespace zelmon

int main(int argc, char** argv)
{
    using namespace zelmon;
    CLI::App zelmon("ZELMonitor on the command line: settings, slide shows, evaluation and history.", "zelmon");
    // Set before the commands are added, which inherit them: --language is
    // read after the command too, and an argument that happens to be a
    // command's name ("reg set KEY show TEXT") stays an argument.
    zelmon.fallthrough();
    zelmon.require_subcommand(1);
    zelmon.group("Commands");
    zelmon.get_formatter()->label("SUBCOMMAND", "COMMAND");
    zelmon.footer("Every command accepts --language LCID (1033 English, 1031 German).");
    zelmon.failure_message(UsageFailure);

    std::optional<int32_t> language;
    AddParsedOption(zelmon, "--language", language, LanguageNumber(),
                    "language of the texts (default: the setting Orvane\\Settings DefaultLanguage)")
        ->type_name("LCID");
    // Runs once the whole command line has been read and checked, before the command's work.
    zelmon.parse_complete_callback([&language] { zel::RunProcessStartup(language); });
    BuildCommandLine(zelmon);

    if (argc < 2) {
        std::cout << zelmon.help();
        return 0;
    }
    try {
        zelmon.parse(argc, argv);
        return 0;
    } catch (const CLI::RuntimeError& failed) {
        return failed.get_exit_code();  // the command said why
    } catch (const CLI::ParseError& error) {
        // --help prints the help and succeeds; anything else is a usage error.
        return zelmon.exit(error) == 0 ? 0 : kUsageError;
    } catch (const zel::Error& error) {
        std::cerr << error.Report() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "zelmon: " << error.what() << "\n";
    }
    return 1;
}

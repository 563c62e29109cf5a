// zelmon evaluate | average: apply a scenario's reports to a slide show as the
// monitor does during a run, and build the average of history snapshots as
// the monitor does after a run.
#include "CommandSupport.h"
#include "CommandUsage.h"

#include "document/SampleSet.h"
#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <iostream>
#include <optional>

namespace zelmon {
namespace {

// The options both commands share: -o OUT, --text or --binary, and the rest.
struct Options {
    std::optional<std::string> output;
    std::optional<bool> binary;  // unset: the form of the loaded show
    std::optional<int16_t> size;
    std::vector<std::string> positional;
};

std::optional<Options> ParseOptions(const Args& args, bool takesSize)
{
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-o" && hasValue) {
            options.output = args[++i];
        } else if (arg == "--text" || arg == "--binary") {
            options.binary = arg == "--binary";
        } else if (arg == "--size" && takesSize && hasValue) {
            options.size = ParseWholeNumber<int16_t>(args[++i]);
            if (!options.size || *options.size < 0)
                return std::nullopt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return std::nullopt;
        } else {
            options.positional.push_back(arg);
        }
    }
    return options;
}

// Saves in the chosen form; a failed save has shown its message box.
bool Save(zel::SlideShow& show, const Options& options)
{
    if (!options.output)
        return true;
    const bool binary = options.binary.value_or(show.Binary());
    return binary ? show.SaveToBinary(*options.output) : show.SaveToFile(*options.output);
}

std::string Describe(const zel::scenario::Report& report)
{
    return "feature \"" + report.feature + "\" seq " + std::to_string(report.seq);
}

// Returns -1 for bad arguments.
int Evaluate(const Args& args)
{
    const auto options = ParseOptions(args, false);
    if (!options || options->positional.size() != 2)
        return -1;
    try {
        // Read the whole scenario first: a bad line stops everything before any report is applied.
        const auto lines = zel::scenario::ReadScenarioFile(options->positional[1]);
        zel::SlideShow show;
        {
            const zel::RecordingMessageBox boxes;
            show.Initialize();
            show.LoadFromFile(options->positional[0]);
            PrintMessages(boxes, std::cerr);
        }
        show.MoveNext();

        zel::scenario::ScenarioInspectionData data;
        for (const auto& line : lines) {
            const auto* event = std::get_if<zel::scenario::ReportEvent>(&line.event);
            if (!event)
                continue;
            const int32_t updated = zel::scenario::ApplyReport(show, data, event->report);
            std::cout << "line " << line.number << ": " << Describe(event->report) << ": " << updated
                      << (updated == 1 ? " icon" : " icons") << "\n";
        }
        std::cout << "worst=" << show.WorstTolerance() << "\n";
        return Save(show, *options) ? 0 : 1;
    } catch (const zel::Error& error) {
        std::cerr << error.Report() << "\n";
        return 1;
    }
}

// Returns -1 for bad arguments.
int Average(const Args& args)
{
    const auto options = ParseOptions(args, true);
    if (!options || !options->size || !options->output || options->positional.empty())
        return -1;
    if (options->positional.size() < static_cast<size_t>(*options->size))
        std::cerr << "note: " << options->positional.size() << " snapshots for a sample size of "
                  << *options->size << ": every average stays unclassified\n";
    try {
        zel::SlideShow average;
        {
            const zel::RecordingMessageBox boxes;
            average.Initialize();
            zel::AverageSnapshots(average, *options->size, options->positional);
            PrintMessages(boxes, std::cerr);
        }
        std::cout << "worst=" << average.WorstTolerance() << "\n";
        return Save(average, *options) ? 0 : 1;
    } catch (const zel::Error& error) {
        std::cerr << error.Report() << "\n";
        return 1;
    }
}

const Registration kEvaluate(MakeCommand("evaluate", "SHOW REPORTS.jsonl [-o OUT] [--text|--binary]",
                                  "apply the reports of a scenario to a slide show, print how many icons "
                                  "each report updated and the worst status; -o saves the evaluated show "
                                  "(in the loaded form unless --text or --binary)",
                                  Evaluate));
const Registration kAverage(MakeCommand("average", "--size N -o OUT SNAPSHOT... [--text|--binary]",
                                 "average history snapshots given newest first as the monitor does, save "
                                 "the average show (binary unless --text) and print its worst status",
                                 Average));

} // namespace
} // namespace zelmon

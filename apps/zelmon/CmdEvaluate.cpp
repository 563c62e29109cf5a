// zelmon evaluate | average: apply a scenario's reports to a slide show as the
// monitor does during a run, and build the average of history snapshots as
// the monitor does after a run.
#include "Command.h"
#include "CommandSupport.h"

#include "document/SampleSet.h"
#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <iostream>
#include <limits>
#include <optional>

namespace zelmon {
namespace {

struct SaveOptions {
    std::optional<std::string> output;  // unset: nothing is saved
    std::optional<bool> binary;         // unset: the form of the show
};

struct EvaluateOptions {
    std::string show;
    std::string reports;
    SaveOptions save;
};

struct AverageOptions {
    int16_t size = 0;
    std::vector<std::string> snapshots;  // newest first
    SaveOptions save;
};

// Saves in the chosen form; a failed save says why on standard error.
bool Save(zel::SlideShow& show, const SaveOptions& options)
{
    if (!options.output)
        return true;
    const bool binary = options.binary.value_or(show.Binary());
    PrintedDiagnostics diagnostics(std::cerr);
    return binary ? show.SaveToBinary(*options.output, diagnostics) : show.SaveToFile(*options.output, diagnostics);
}

std::string Describe(const zel::scenario::Report& report)
{
    return "feature \"" + report.feature + "\" seq " + std::to_string(report.seq);
}

int Evaluate(const EvaluateOptions& options)
{
    // Read the whole scenario first: a bad line stops everything before any report is applied.
    const auto lines = zel::scenario::ReadScenarioFile(options.reports);
    zel::SlideShow show;
    {
        zel::CollectedDiagnostics diagnostics;
        show.Initialize();
        show.LoadFromFile(options.show, diagnostics);
        PrintMessages(diagnostics, std::cerr);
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
    return Save(show, options.save) ? 0 : 1;
}

int Average(const AverageOptions& options)
{
    if (options.snapshots.size() < static_cast<size_t>(options.size))
        std::cerr << "note: " << options.snapshots.size() << " snapshots for a sample size of " << options.size
                  << ": every average stays unclassified\n";
    zel::SlideShow average;
    {
        zel::CollectedDiagnostics diagnostics;
        average.Initialize();
        zel::AverageSnapshots(average, options.size, options.snapshots, diagnostics);
        PrintMessages(diagnostics, std::cerr);
    }
    std::cout << "worst=" << average.WorstTolerance() << "\n";
    return Save(average, options.save) ? 0 : 1;
}

} // namespace

void AddEvaluationCommands(CLI::App& zelmon)
{
    const auto [evaluate, evaluated] =
        AddCommand(zelmon, "evaluate",
                   "apply the reports of a scenario to a slide show, print how many icons each report updated and "
                   "the worst status; -o saves the evaluated show (in the loaded form unless --text or --binary)",
                   Evaluate);
    evaluate.add_option("SHOW", evaluated.show, "the slide show (text or binary)")->required();
    evaluate.add_option("REPORTS", evaluated.reports, "the scenario, one JSON event a line")
        ->required()
        ->type_name("FILE.jsonl");
    AddOutputOption(evaluate, evaluated.save.output, "save the evaluated show there");
    AddSaveFormatFlags(evaluate, evaluated.save.binary, false);

    const auto [average, averaged] =
        AddCommand(zelmon, "average",
                   "average history snapshots given newest first as the monitor does, save the average show "
                   "(binary unless --text) and print its worst status",
                   Average);
    AddParsedOption(average, "--size", averaged.size, WholeNumber<int16_t>(0, std::numeric_limits<int16_t>::max()),
                    "the sample size: how many runs make a complete average")
        ->required()
        ->type_name("N");
    AddOutputOption(average, averaged.save.output, "the file of the average show")->required();
    average.add_option("SNAPSHOT", averaged.snapshots, "history snapshots, newest first")->required();
    AddSaveFormatFlags(average, averaged.save.binary, false);
}

} // namespace zelmon

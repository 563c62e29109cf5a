/*
 * Provides the shared setup for the report tests. SetUp fixes regional formats through environment
 * variables, registers the graphics components, selects the resource language and maps drive C to
 * the examples folder in the settings store. LoadEvaluatedExample loads the FL200 example show and
 * replays every report event from its scenario file onto it; BuildShow makes synthetic shows in
 * code. Both call Initialize before filling the show and call MoveNext once afterwards.
 */
#include "ReportTestSupport.h"

#include "graphics/GraphicsComponents.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

namespace zeltest {

namespace {

const std::filesystem::path kExamples = std::filesystem::path(ZEL_SOURCE_DIR) / "examples";

} // namespace

void ReportTest::SetUp()
{
    environment.Set("ZELMON_DECIMAL", ".").Set("ZELMON_SHORT_DATE", "M/d/yyyy").Set("ZELMON_LONG_TIME", "h:mm:ss tt");
    zel::RegisterGraphicsComponents();
    zel::SetResourceLanguage(1033);
    SetSetting("Platform\\Drives", "C", (kExamples / "cmm").string());
}

void ReportTest::SetSetting(const std::string& key, const std::string& name, const std::string& value)
{
    zel::RegEntry registry;
    registry.CreateKey(key);
    registry.SetString(name, value);
}

void ReportTest::LoadEvaluatedExample(zel::SlideShow& show)
{
    show.Initialize();
    show.LoadFromFile((kExamples / "cmm/Programs/FL200/FL200.SLD").string(), diagnostics);
    show.MoveNext();
    zel::scenario::ScenarioInspectionData data;
    // Only ReportEvent lines are applied and other events are skipped; the same data object is
    // passed to every ApplyReport call in file order.
    for (const auto& line : zel::scenario::ReadScenarioFile((kExamples / "scenarios/FL200.jsonl").string()))
        if (const auto* event = std::get_if<zel::scenario::ReportEvent>(&line.event))
            zel::scenario::ApplyReport(show, data, event->report);
}

void BuildShow(zel::SlideShow& show, int slides, int valuesPerIcon)
{
    show.Initialize();
    show.SetName("Built show");
    for (int s = 1; s <= slides; ++s) {
        zel::Slide& slide = show.Slides().Add();
        slide.SetName("Slide " + std::to_string(s));
        zel::Icon& icon = slide.Icons().Add();
        icon.SetFeatureName("FEATURE " + std::to_string(s));
        icon.SetLeft(100);
        icon.SetTop(100);
        for (int v = 0; v < valuesPerIcon; ++v) {
            zel::Value& value = icon.Values().Add();
            // The tolerance cycles through v % 4, so four values get 0, 1, 2, 3; the current
            // values are 0.001, 0.002, and so on.
            value.SetTolerance(static_cast<int16_t>(v % 4));
            value.SetCurrentValue(zel::Variant(0.001 * (v + 1)));
        }
    }
    show.MoveNext();
}

} // namespace zeltest

// Small builders for the evaluation tests: shows with icons bound by name or
// number, and scenario reports that carry one row of cells.
#pragma once

#include "document/SlideShow.h"
#include "scenario/ScenarioInspectionData.h"

#include <memory>
#include <string>
#include <vector>

namespace evaltest {

inline zel::Slide& AddSlide(zel::SlideShow& show)
{
    auto slide = std::make_unique<zel::Slide>();
    slide->Initialize();
    return show.Slides().Append(std::move(slide));
}

inline zel::Icon& AddIcon(zel::Slide& slide, const std::string& feature)
{
    zel::Icon& icon = slide.Icons().Add();
    icon.SetFeatureName(feature);
    return icon;
}

inline zel::Icon& AddIcon(zel::Slide& slide, int32_t sequenceNumber)
{
    zel::Icon& icon = slide.Icons().Add();
    icon.SetSequenceNumber(sequenceNumber);
    return icon;
}

inline zel::Value& AddValue(zel::Icon& icon, int16_t row, int16_t column)
{
    zel::Value& value = icon.Values().Add();
    value.SetRow(row);
    value.SetColumn(column);
    return value;
}

// A report of one feature with the six cells of one row.
inline zel::scenario::Report RowReport(const std::string& format, const std::string& feature, int row,
                                       const std::vector<zel::Variant>& cells, int32_t decimals = 3)
{
    zel::scenario::Report report;
    report.format = format;
    report.feature = feature;
    report.decimals = report.decimals17 = decimals;
    for (size_t column = 0; column < cells.size(); ++column)
        report.cells[static_cast<size_t>(row)][column] = cells[column];
    return report;
}

// The component with a report already set, as the evaluation receives it.
class ReportedData : public zel::scenario::ScenarioInspectionData {
public:
    explicit ReportedData(zel::scenario::Report report) { SetReport(std::move(report)); }
};

} // namespace evaltest

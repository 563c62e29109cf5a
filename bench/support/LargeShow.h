// The large slide show the benchmarks share: 200 slides of 50 icons with
// 4 values each, every fifth icon bound by sequence number (slide * 100 +
// icon), the others by the name "Feature SLIDE-ICON".
#pragma once

#include "document/SlideShow.h"
#include "scenario/ScenarioEvent.h"

namespace zelbench {

zel::SlideShow LargeShow();

// A report of "Feature 1-1" of the first slide: rows 1..4, actual and the
// given deviation against a tolerance of 0.05.
zel::scenario::Report FirstFeatureReport(double deviation);

} // namespace zelbench

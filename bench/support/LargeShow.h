// The large slide show the benchmarks share: 200 slides of 50 icons with
// 4 values each, every fifth icon bound by sequence number (slide * 100 +
// icon), the others by the name "Feature SLIDE-ICON".
#pragma once

#include "document/SlideShow.h"

namespace zelbench {

zel::SlideShow LargeShow();

} // namespace zelbench

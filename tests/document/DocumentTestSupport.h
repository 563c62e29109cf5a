// Shared helpers of the document tests: a show with every property away from
// its default, and loading a show from text held in the test.
#pragma once

#include "document/SlideShow.h"
#include "platform/Diagnostics.h"

#include <string>

namespace zeltest {

// Two slides, three icons (bound by name and by number), values of every
// typed-value kind both files carry, all properties set to non-defaults.
zel::SlideShow RichShow();

// Loads text or binary bytes as a slide-show file, reporting to diagnostics
// (dropped when not given).
zel::SlideShow LoadShow(std::string bytes, zel::Diagnostics& diagnostics);
zel::SlideShow LoadShow(std::string bytes);

} // namespace zeltest

// Shared helpers of the document tests: a show with every property away from
// its default, and loading a show from text held in the test.
#pragma once

#include "document/SlideShow.h"

#include <string>

namespace zeltest {

// Two slides, three icons (bound by name and by number), values of every
// typed-value kind both files carry, all properties set to non-defaults.
zel::SlideShow RichShow();

// Loads text or binary bytes as a slide-show file.
zel::SlideShow LoadShow(std::string bytes);

} // namespace zeltest

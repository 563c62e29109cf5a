// The averaging over the last runs as the monitor does it: the newest
// record's show gives the layout, every record's show contributes its
// displayed values, and the means replace the averaged values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;
class SlideShow;

// Loads files[0] (the newest snapshot) into the initialized, empty show
// `average`, prepares it for nSampleSize samples, lets every file (newest
// first) contribute under its own name, and calculates the averages. Throws
// the load error of a file that cannot be read; `average` is then partial.
// The loads report to diagnostics.
void AverageSnapshots(SlideShow& average, int16_t nSampleSize, const std::vector<std::string>& files,
                      Diagnostics& diagnostics);

} // namespace zel

// The resource strings of the run report. The report's own captions take the
// block 30400-30449; the texts the monitor already shows (status texts,
// "Slide n of m") are reused under their own numbers.
#pragma once

#include <cstdint>

namespace zel::res {

// Shared with the monitor.
constexpr int32_t kRunEndedEmpty = 30108;  // 30108..30111: status 0..3 (not evaluated, OK, warning, error)
constexpr int32_t kSlideOfSlides = 30154;  // %0% slide, %1% slides

// The report's captions.
constexpr int32_t kReportTitle = 30400;
constexpr int32_t kShowLabel = 30401;
constexpr int32_t kDescriptionLabel = 30402;
constexpr int32_t kCustomerLabel = 30403;
constexpr int32_t kInspectedLabel = 30404;
constexpr int32_t kFileSavedLabel = 30405;
constexpr int32_t kStationLabel = 30406;
constexpr int32_t kHistoryLabel = 30407;
constexpr int32_t kRecordInFolder = 30408;  // %0% record ID, %1% folder
constexpr int32_t kResultLabel = 30409;
constexpr int32_t kValuesByStatus = 30410;
constexpr int32_t kContents = 30411;
constexpr int32_t kPageOfPages = 30412;  // %0% page, %1% pages
constexpr int32_t kContentsPage = 30413;  // %0% page
constexpr int32_t kValuesTitle = 30414;
constexpr int32_t kColumnSlide = 30415;
constexpr int32_t kColumnIcon = 30416;
constexpr int32_t kColumnFeature = 30417;
constexpr int32_t kColumnRow = 30418;
constexpr int32_t kColumnColumn = 30419;
constexpr int32_t kColumnValue = 30420;
constexpr int32_t kColumnStatus = 30421;
constexpr int32_t kReportColumnActual = 30422;  // 30422..30427: report columns 0..5
constexpr int32_t kUpperLimit = 30428;          // report column 2 under limit tolerancing
constexpr int32_t kLowerLimit = 30429;          // report column 3 under limit tolerancing
constexpr int32_t kTotal = 30430;
constexpr int32_t kNoValues = 30431;
constexpr int32_t kValuesContinued = 30432;
constexpr int32_t kFolderMissing = 30433;  // %0% folder
constexpr int32_t kCannotWrite = 30434;    // %0% file, %1% reason
constexpr int32_t kCapabilityTitle = 30435;  // %0% runs
constexpr int32_t kCapabilityContinued = 30436;
constexpr int32_t kCapabilityN = 30437;
constexpr int32_t kCapabilityMean = 30438;
constexpr int32_t kCapabilityStdev = 30439;
constexpr int32_t kCapabilityLower = 30440;
constexpr int32_t kCapabilityUpper = 30441;
constexpr int32_t kCapabilityCp = 30442;
constexpr int32_t kCapabilityCpk = 30443;
constexpr int32_t kCapabilityOrder = 30444;
constexpr int32_t kCapabilityHeader = 30445;

} // namespace zel::res

// The inspection data component: read access to the host's current
// measurement report (the reported feature, its decimals, the report cells
// and the tolerancing mode). Created by the ProgID "Vexlo.Vexlo"; the host
// or the scenario player supplies the implementation. Any member may throw
// zel::Error, which the evaluation handles as its rules say.
#pragma once

#include "platform/ComponentRegistry.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>

namespace zel {

inline constexpr const char* kInspectionDataProgId = "Vexlo.Vexlo";

class InspectionData : public Component {
public:
    // Called right after creation with the host context's CommonDataProcess
    // and CommonDataHandle; false = not ready.
    virtual bool Initialize(const Variant& commonDataProcess, const Variant& commonDataHandle) = 0;

    // The report format command, e.g. "ANPD:CD" (columns before the colon, rows after).
    virtual std::string ReportFormat() = 0;
    // Name of the reported feature.
    virtual std::string S1D() = 0;
    // 0: sequence number of the reported feature; 1: decimals for ordinary
    // rows; 2: decimals for rows 1 and 7.
    virtual int32_t S6A(int16_t index) = 0;
    // Report cell: row 0..17, column 0 actual, 1 nominal, 2 plus tolerance or
    // upper limit, 3 minus tolerance (positive) or lower limit, 4 deviation,
    // 5 out of tolerance. Empty where the report has no such cell.
    virtual Variant s(int16_t row, int16_t column) = 0;
    // True: columns 2 and 3 hold limits instead of tolerances.
    virtual bool limittolerancing() = 0;
    // True: the maximum-material-condition bonus applies (row 9).
    virtual bool MmcTolerancing() = 0;
    virtual double MmcBonus() = 0;
};

} // namespace zel

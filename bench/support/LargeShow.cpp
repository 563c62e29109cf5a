/*
 * Builds the large show and a report that fits it. LargeShow derives every name, position and
 * reading from the slide number s and icon number i, so each call returns the same show.
 * FirstFeatureReport names "Feature 1-1", the name LargeShow gives icon 1 of slide 1, because 1 %
 * 5 is not 0.
 */
#include "support/LargeShow.h"

#include <string>

namespace zelbench {

zel::SlideShow LargeShow()
{
    zel::SlideShow show;
    show.SetName("Generated show");
    show.SetDescription("200 slides, 50 icons each, 4 values per icon");
    for (int s = 1; s <= 200; ++s) {
        zel::Slide& slide = show.Slides().Add();
        slide.SetName("Slide " + std::to_string(s));
        slide.SetPictureFile("C:\\Pictures\\slide" + std::to_string(s) + ".wmf");
        for (int i = 1; i <= 50; ++i) {
            zel::Icon& icon = slide.Icons().Add();
            // Every fifth icon is bound by number and the others by name. For example, icon 5 of
            // slide 3 gets sequence number 305, and icon 4 gets "Feature 3-4".
            if (i % 5 == 0)
                icon.SetSequenceNumber(s * 100 + i);
            else
                icon.SetFeatureName("Feature " + std::to_string(s) + "-" + std::to_string(i));
            // The modulo keeps each coordinate below 1000. For example, icon 50 gets left 950 and
            // top 1850 % 1000 = 850.
            icon.SetLeft(i * 19 % 1000);
            icon.SetTop(i * 37 % 1000);
            icon.SetLeaderX(i * 13 % 1000);
            icon.SetLeaderY(i * 29 % 1000);
            for (int16_t v = 0; v < 4; ++v) {
                zel::Value& value = icon.Values().Add();
                // The row runs from 0 to 17, and the column alternates between 4 and 0.
                value.SetRow(static_cast<int16_t>((i + v) % 18));
                value.SetColumn(v % 2 == 0 ? 4 : 0);
                value.SetGeometricSymbol(static_cast<int16_t>(1 + (i + v) % 25));
                value.SetTolerance(static_cast<int16_t>((i * v) % 4));
                // Readings spread past the tolerance. Icon 1, value 0 gives -0.043, while icon 50,
                // value 3 gives 0.353 - 0.05 = 0.303, far over +0.05.
                value.SetCurrentValue(zel::Variant(0.001 * (i * 7 + v) - 0.05));
                value.SetPlusTol(0.05);
                value.SetMinusTol(-0.05);
                value.SetSoftPlusTol(0.04);
                value.SetSoftMinusTol(-0.04);
            }
        }
    }
    return show;
}

zel::scenario::Report FirstFeatureReport(double deviation)
{
    using zel::Variant;
    zel::scenario::Report report;
    report.format = "AD:BCDE";
    report.feature = "Feature 1-1";
    for (int row = 1; row <= 4; ++row) {
        // Each of rows 1 to 4 gets six cells: the actual value of 10 plus the deviation, the
        // nominal 10, the tolerance 0.05 twice, the deviation itself, and 0.
        auto& cells = report.cells[static_cast<size_t>(row)];
        cells = {Variant(10 + deviation), Variant(10.0), Variant(0.05), Variant(0.05), Variant(deviation), Variant(0.0)};
    }
    return report;
}

} // namespace zelbench

/*
 * Builds the shared fixtures of the document tests. RichShow fills a two-slide show with
 * non-default values, and LoadShow reads bytes through SlideShow::LoadFromBytes under a fixed
 * name, with an overload that collects and drops the diagnostics. A global gtest environment
 * resets the resource tables and selects language 1033 before any test runs. This way the strings
 * tests compare against come from the same catalogs the document uses.
 */
#include "DocumentTestSupport.h"

#include "platform/modStringRes.h"

#include <gtest/gtest.h>

namespace zeltest {

zel::SlideShow RichShow()
{
    zel::SlideShow show;
    show.SetName("Flange F-200");
    show.SetDescription("Inspection of the \xC3\xA9tanch\xC3\xA9it\xC3\xA9 face");  // code-page letters
    show.SetCustomer("Northwind Machining");
    show.SetHelpFile("C:\\Help\\flange.chm");
    show.SetHelpTopic(12);

    zel::Slide& top = show.Slides().Add();
    top.SetName("Top view");
    top.SetEnabled(false);
    top.SetPictureFile("C:\\Pictures\\top.bmp");
    top.SetBackColor(65535);
    top.SetPicturePosition(5, 6, 70, 75);
    top.SetHelpTopic(3);

    zel::Icon& bore = top.Icons().Add();
    bore.SetFeatureName("BORE1");
    bore.SetLeft(250);
    bore.SetTop(900);
    bore.SetDrawLeader(false);
    bore.SetLeaderColor(255);
    bore.SetLeaderX(10);
    bore.SetLeaderY(990);
    bore.SetLeaderBendPoint(25);
    bore.SetIsLeaderVertical(true);
    bore.SetDisplayDigits(9);
    bore.SetFontName("Liberation Mono");
    bore.SetFontSize(10);
    bore.SetFontBold(false);
    bore.SetFontColor(16711680);
    bore.SetNameColor(12632256);

    // One reading per Variant kind: empty, null, 16- and 32-bit integers, single, double, string
    // and boolean. The round-trip tests need each kind to survive both file forms.
    const zel::Variant readings[] = {
        zel::Variant(), zel::Variant::Null(), zel::Variant(int16_t{-7}), zel::Variant(int32_t{123456}),
        zel::Variant(0.1f), zel::Variant(-0.0456), zel::Variant(std::string("ok")), zel::Variant(true)};
    // row is incremented right after SetRow, before column, symbol, tolerance and limit are
    // derived. So the first value gets row 0, column 1, symbol 4, tolerance 1 and limit false.
    int16_t row = 0;
    for (const auto& reading : readings) {
        zel::Value& value = bore.Values().Add();
        value.SetRow(row++);
        value.SetColumn(static_cast<int16_t>(row % 6));
        value.SetGeometricSymbol(static_cast<int16_t>(row + 3));
        value.SetCurrentValue(reading);
        value.SetPercentage(65);
        value.SetDecimalPlaces(4);
        value.SetTolerance(static_cast<int16_t>(row % 4));
        value.SetIsLimitTolerance(row % 2 == 0);
    }

    zel::Slide& side = show.Slides().Add();
    side.SetName("Side view");
    zel::Icon& seq = side.Icons().Add();
    // The second slide's first icon is bound by number and its second by a mixed-case name, so
    // both binding kinds go through the files.
    seq.SetSequenceNumber(42);
    seq.Values().Add().SetValueType("XX");
    side.Icons().Add().SetFeatureName("Hole 1");
    return show;
}

zel::SlideShow LoadShow(std::string bytes, zel::Diagnostics& diagnostics)
{
    zel::SlideShow show;
    // No file is read here; the name passed is fixed for every call.
    show.LoadFromBytes(std::move(bytes), "test.sld", diagnostics);
    return show;
}

zel::SlideShow LoadShow(std::string bytes)
{
    // Diagnostics are collected into a local and discarded, but errors still propagate as
    // exceptions.
    zel::CollectedDiagnostics dropped;
    return LoadShow(std::move(bytes), dropped);
}

} // namespace zeltest

namespace {

// The resource strings the document raises and shows come from the English
// catalogs, as after a normal start-up.
class EnglishResources : public ::testing::Environment {
public:
    void SetUp() override
    {
        zel::ResetResources();
        zel::SetResourceLanguage(1033);
    }
};

// Registered during static initialisation; gtest takes ownership and calls SetUp before the first
// test.
const auto* const kEnglishResources = ::testing::AddGlobalTestEnvironment(new EnglishResources);

} // namespace

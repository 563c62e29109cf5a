// A report reaching a whole show: the icons bound to the feature (by name or
// number, on any slide) and only those, the same as a slide-by-slide walk,
// also after bindings change; errors of the feature match; the roll-up of
// statuses to slides and the show.
#include "Fixtures.h"

#include "document/Evaluation.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace evaltest;
using zel::Icon;
using zel::SlideShow;

// Decodes the row and column flags from the report's format and hands both to the show-level
// UpdateReport, which returns how many icons took the report.
int32_t Dispatch(SlideShow& show, zel::InspectionData& core)
{
    const zel::ReportFlags flags = zel::DecodeReportFormat(core.ReportFormat());
    return show.UpdateReport(core, flags.bRows, flags.bCols);
}

// The plain walk: every slide, every icon, each matching itself.
int32_t Walk(SlideShow& show, zel::InspectionData& core)
{
    const zel::ReportFlags flags = zel::DecodeReportFormat(core.ReportFormat());
    int32_t updated = 0;
    // Each slide matches the report against its own icons, and the sum is the reference count that
    // Dispatch must equal.
    for (zel::Slide& slide : show.Slides())
        updated += slide.UpdateReport(core, flags.bRows, flags.bCols);
    return updated;
}

// Flattens icon versions in show order, slide by slide and then icon by icon, so two shows built
// the same way give vectors that line up index for index.
std::vector<int32_t> Versions(const SlideShow& show)
{
    std::vector<int32_t> versions;
    for (const zel::Slide& slide : show.Slides())
        for (const Icon& icon : slide.Icons())
            versions.push_back(icon.Version());
    return versions;
}

// Per the format test, "ANPD:C" selects columns 0, 1, 2 and 4 and row 2, so the fifth cell, 0.045,
// lands in each bound value at row 2, column 4. The seq field carries the feature number that
// numbered icons bind to.
zel::scenario::Report HoleReport(const std::string& feature, int32_t seq)
{
    auto report = RowReport("ANPD:C", feature, 2, {10.045, 10.0, 0.05, 0.05, 0.045});
    report.seq = seq;
    return report;
}

TEST(ReportDispatch, UpdatesEveryIconBoundToTheFeatureOnEverySlide)
{
    SlideShow show;
    show.Initialize();
    zel::Slide& first = AddSlide(show);
    zel::Slide& second = AddSlide(show);
    // Four icons are spread over two slides: two bound by name in different case, one bound by
    // another name, and one bound by number 12.
    Icon& byName = AddIcon(first, "Hole 1");
    Icon& other = AddIcon(first, "Hole 2");
    Icon& byNumber = AddIcon(second, 12);
    Icon& sameName = AddIcon(second, "HOLE 1");
    for (Icon* icon : {&byName, &other, &byNumber, &sameName})
        AddValue(*icon, 2, 4);
    const auto before = Versions(show);

    // The feature name has extra blanks and a different case, yet it reaches both "Hole 1" and
    // "HOLE 1", so name matching ignores case and surrounding blanks. Sequence 7 binds no icon.
    ReportedData core(HoleReport("  hole 1 ", 7));
    EXPECT_EQ(Dispatch(show, core), 2);
    EXPECT_EQ(byName.Version(), before[0] + 1);
    EXPECT_EQ(other.Version(), before[1]);
    EXPECT_EQ(byNumber.Version(), before[2]);
    EXPECT_EQ(sameName.Version(), before[3] + 1);
    // With 3 decimals the deviation 0.045 is shown as ".045", without a leading zero.
    EXPECT_EQ(byName.Values().Item(1).DisplayText(), ".045");
    EXPECT_EQ(other.Values().Item(1).DisplayText(), "");

    // The name matches nothing, but sequence 12 alone reaches the numbered icon.
    ReportedData numbered(HoleReport("no such feature", 12));
    EXPECT_EQ(Dispatch(show, numbered), 1);
    EXPECT_EQ(byNumber.Version(), before[2] + 1);
    // A deviation of 0.045 against the bounds of 0.05 is classified as status 2.
    EXPECT_EQ(byNumber.Values().Item(1).Tolerance(), 2);
}

TEST(ReportDispatch, ACopiedShowIsWhollyItsOwnAndIndexesItsOwnIcons)
{
    SlideShow original;
    original.Initialize();
    original.SetName("Flange");
    Icon& hole = AddIcon(AddSlide(original), "Hole 1");
    AddValue(hole, 2, 4);
    ReportedData first(HoleReport("HOLE 1", 7));
    // This first dispatch builds the original's index; the copy made below must use its own index,
    // not this one.
    ASSERT_EQ(Dispatch(original, first), 1);  // the original's index is built

    const int16_t status = hole.Values().Item(1).Tolerance();
    SlideShow copy(original);
    EXPECT_EQ(copy.ToText(), original.ToText());
    Icon& copiedHole = copy.Slides().Item(1).Icons().Item(1);
    EXPECT_NE(&copiedHole, &hole);
    // A deviation of 0.2 lies beyond the 0.05 bound, so the copied value becomes status 3 while
    // the original keeps its earlier status and text.
    ReportedData second(RowReport("ANPD:C", "HOLE 1", 2, {10.2, 10.0, 0.05, 0.05, 0.2}));
    ASSERT_EQ(Dispatch(copy, second), 1);
    EXPECT_EQ(copiedHole.Values().Item(1).Tolerance(), 3);
    EXPECT_EQ(hole.Values().Item(1).Tolerance(), status) << "a report to the copy changes the original";
    EXPECT_EQ(hole.Values().Item(1).DisplayText(), ".045");
}

TEST(ReportDispatch, FollowsBindingsThatChangeAfterTheFirstReport)
{
    SlideShow show;
    show.Initialize();
    zel::Slide& slide = AddSlide(show);
    Icon& icon = AddIcon(slide, "A");
    ReportedData reportA(HoleReport("A", 5));
    ReportedData reportB(HoleReport("B", 5));
    EXPECT_EQ(Dispatch(show, reportA), 1);

    // After the rename, reportA ("A") no longer matches, but reportB ("B") does, again regardless
    // of case.
    icon.SetFeatureName("b");
    EXPECT_EQ(Dispatch(show, reportA), 0);
    EXPECT_EQ(Dispatch(show, reportB), 1);

    // With sequence number 5 set, reportA (seq 5) reaches the icon by number even though its name
    // is now "b".
    icon.SetSequenceNumber(5);
    EXPECT_EQ(Dispatch(show, reportA), 1);
    AddIcon(AddSlide(show), "A");
    EXPECT_EQ(Dispatch(show, reportA), 2);

    // Only the icon on the new slide is left to match reportA.
    slide.Icons().RemoveAll();
    EXPECT_EQ(Dispatch(show, reportA), 1);
    // After Initialize resets the show, no icon takes reportA.
    show.Initialize();
    EXPECT_EQ(Dispatch(show, reportA), 0);
}

// Each show counts its own binding changes: a change reaches the index of
// the show it happened in, wherever the show, its slides or icons were moved
// or reset in place.
TEST(ReportDispatch, FollowsBindingsThroughMovesAndResetsInPlace)
{
    ReportedData reportA(HoleReport("A", 5));
    ReportedData reportB(HoleReport("B", 5));
    SlideShow other;
    other.Initialize();
    AddIcon(AddSlide(other), "A");
    EXPECT_EQ(Dispatch(other, reportA), 1);

    SlideShow show;
    show.Initialize();
    // After the move assignment, icons that were made in `other` now belong to `show`, and binding
    // changes to them must still reach show's index.
    show = std::move(other);  // the show taken over keeps counting its changes
    Icon& icon = show.Slides().Item(1).Icons().Item(1);
    EXPECT_EQ(Dispatch(show, reportA), 1);
    icon.SetFeatureName("B");
    EXPECT_EQ(Dispatch(show, reportB), 1);

    // The icon is reset in place and then renamed "A"; reportB's seq 5 no longer reaches it.
    icon.Initialize();  // reset in place: still an icon of the show
    icon.SetFeatureName("A");
    EXPECT_EQ(Dispatch(show, reportA), 1);
    EXPECT_EQ(Dispatch(show, reportB), 0);

    zel::Slide& slide = show.Slides().Item(1);
    // Resetting the slide leaves it with no icons, so nothing takes reportA until an icon is added
    // again.
    slide.Initialize();
    EXPECT_EQ(Dispatch(show, reportA), 0);
    Icon& added = AddIcon(slide, "A");
    EXPECT_EQ(Dispatch(show, reportA), 1);

    // After the move, `added` belongs to `moved`, so its rename must reach moved's index and not
    // the index of the emptied `show`.
    SlideShow moved(std::move(show));
    added.SetFeatureName("B");
    EXPECT_EQ(Dispatch(moved, reportB), 1);
    AddIcon(AddSlide(show), "B");  // the emptied original is a show of its own
    EXPECT_EQ(Dispatch(show, reportB), 1);
    EXPECT_EQ(Dispatch(moved, reportB), 1);
}

// Random shows and reports: the index must update exactly the icons the
// slide-by-slide walk updates.
TEST(ReportDispatch, MatchesTheSlideBySlideWalk)
{
    // A fixed seed makes every run draw the same shows and reports.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // "a " matches "A" under the case- and blank-insensitive name rule, so some reports reach
    // icons with different spellings.
    const std::string names[] = {"A", "B", "C", "a ", "D"};
    auto build = [&](SlideShow& show, unsigned seed) {
        std::mt19937 shape(seed);
        show.Initialize();
        for (int s = 0; s < 6; ++s) {
            zel::Slide& slide = AddSlide(show);
            for (unsigned i = shape() % 6; i > 0; --i) {
                // About half of the icons are bound by name and half by a number from 0 to 3;
                // report numbers come from the same range, so number matches are frequent.
                Icon& icon = shape() % 2 ? AddIcon(slide, names[shape() % 5]) : AddIcon(slide, int32_t(shape() % 4));
                AddValue(icon, 2, 4);
            }
        }
    };
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Two identical shows are used so that each path updates its own copy, and the versions
        // compared at the end show both paths touched the same icons.
        SlideShow indexed, walked;
        build(indexed, seed);
        build(walked, seed);
        for (int report = 0; report < 8; ++report) {
            ReportedData core(HoleReport(names[pick(5)], pick(4)));
            EXPECT_EQ(Dispatch(indexed, core), Walk(walked, core));
        }
        EXPECT_EQ(Versions(indexed), Versions(walked));
    }
}

// A component whose feature reads fail.
class FailingData : public ReportedData {
public:
    FailingData(bool nameFails, bool numberFails)
        : ReportedData(HoleReport("A", 1)), m_nameFails(nameFails), m_numberFails(numberFails)
    {
    }
    // Throws when the name read is set to fail; otherwise it defers to the report's own answer.
    std::string S1D() override
    {
        if (m_nameFails)
            throw zel::Error(440, "Vexlo.S1D", "no feature");
        return ReportedData::S1D();
    }
    // Only the read at index 0 fails, and only when the number read is set to fail.
    int32_t S6A(int16_t index) override
    {
        if (index == 0 && m_numberFails)
            throw zel::Error(440, "Vexlo.S6A", "no number");
        return ReportedData::S6A(index);
    }

private:
    bool m_nameFails, m_numberFails;
};

TEST(ReportDispatch, AFailingFeatureReadReachesTheCallerAfterTheIconsBeforeIt)
{
    // Show order: number 1, name A, number 1, name A.
    auto build = [](SlideShow& show) {
        show.Initialize();
        zel::Slide& slide = AddSlide(show);
        AddIcon(slide, 1);
        AddIcon(slide, "A");
        AddIcon(AddSlide(show), 1);
        AddIcon(show.Slides().Item(2), "A");
    };
    // versionRise is the expected version increase of each icon in show order after the failing
    // dispatch.
    struct Case {
        bool nameFails, numberFails;
        std::vector<int32_t> versionRise;
    };
    const Case cases[] = {
        {true, false, {1, 0, 0, 0}},  // the walk updates the first icon, then fails on the second
        {false, true, {0, 0, 0, 0}},
        {true, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nameFails) + std::to_string(c.numberFails));
        SlideShow indexed, walked;
        build(indexed);
        build(walked);
        const auto before = Versions(indexed);
        FailingData core(c.nameFails, c.numberFails);
        // Both paths must let the error reach the caller, and the indexed path must leave exactly
        // the versions the walk leaves, including any icons updated before the failure.
        EXPECT_THROW(Dispatch(indexed, core), zel::Error);
        EXPECT_THROW(Walk(walked, core), zel::Error);
        EXPECT_EQ(Versions(indexed), Versions(walked));
        auto after = Versions(indexed);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i] - before[i], c.versionRise[i]) << "icon " << i;
    }
}

TEST(ReportDispatch, StatusesRollUpToSlidesAndTheShow)
{
    SlideShow show;
    show.Initialize();
    // An empty show has worst status 0 and is not out of tolerance.
    EXPECT_EQ(show.WorstTolerance(), 0);
    EXPECT_FALSE(show.IsOutOfTolerance());
    for (int s = 0; s < 3; ++s)
        AddValue(AddIcon(AddSlide(show), "F" + std::to_string(s)), 2, 4);
    show.MoveNext();
    show.MoveNext();  // slide 2 active

    auto statusOf = [&](int slide) -> zel::Value& {
        return show.Slides().Item(slide).Icons().Item(1).Values().Item(1);
    };
    // Slide 2, the active one, gets status 3. The show still reports not out of tolerance, so
    // IsOutOfTolerance looks past the active slide.
    statusOf(2).SetTolerance(3);
    EXPECT_FALSE(show.IsOutOfTolerance()) << "only the active slide is out of tolerance";
    EXPECT_EQ(show.WorstTolerance(), 3);
    // Slide 3, which is not active, gets status 2, and IsOutOfTolerance turns true, so a warning
    // is enough.
    statusOf(3).SetTolerance(2);
    EXPECT_TRUE(show.IsOutOfTolerance()) << "a warning counts";
    EXPECT_EQ(show.Slides().Item(3).WorstTolerance(), 2);
    statusOf(3).SetTolerance(1);
    statusOf(1).SetTolerance(1);
    EXPECT_FALSE(show.IsOutOfTolerance());
    // With only the active slide 2 out of tolerance, MoveNextOutOfTol leaves the position at 2.
    show.MoveNextOutOfTol();
    EXPECT_EQ(show.CurrentPosition(), 2);
}

} // namespace

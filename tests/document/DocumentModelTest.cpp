/*
 * Exercises the in-memory slide-show model: a SlideShow owns a one-based SlideCollection, each
 * Slide owns Icons, and each Icon owns Values. Tests cover default properties, setters that clamp
 * or upper-case, and the Version count raised by binding changes. They also cover Initialize
 * resetting a whole subtree and one-based insertion and lookup. The show keeps a cursor,
 * CurrentPosition, where 0 means no active slide; MoveNext, MovePrevious and MoveNextWhere move
 * it, and ActiveSlide and ActiveHelpTopic read through it.
 */
#include "document/SlideShow.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <set>

namespace zel {
namespace {

// A default Icon is bound to the feature name NEWICON rather than to a sequence number, and its
// Version starts at 0.
TEST(DocumentModelTest, NewObjectsCarryTheirDefaults)
{
    const Icon icon;
    EXPECT_EQ(icon.Name(), "NEWICON");
    EXPECT_EQ(icon.FeatureName(), "NEWICON");
    EXPECT_FALSE(icon.IsSequenceNumber());
    EXPECT_EQ(icon.Version(), 0);
    EXPECT_EQ(icon.Left(), 100);
    EXPECT_EQ(icon.LeaderX(), 500);
    EXPECT_EQ(icon.LeaderBendPoint(), 60);
    EXPECT_EQ(icon.DisplayDigits(), 6);
    EXPECT_EQ(icon.FontName(), "Courier New");
    EXPECT_EQ(icon.FontSize(), 12);
    EXPECT_TRUE(icon.FontBold());
    // NameColor is signed; the two checks pin the same bit pattern read as signed and as unsigned.
    EXPECT_EQ(icon.NameColor(), -2147483633);
    EXPECT_EQ(static_cast<uint32_t>(icon.NameColor()), 0x8000000Fu);

    const Value value;
    EXPECT_EQ(value.ValueType(), "DA");
    EXPECT_EQ(value.Row(), 2);
    EXPECT_EQ(value.Column(), 4);
    EXPECT_EQ(value.GeometricSymbol(), 1);
    EXPECT_EQ(value.Percentage(), 80);
    EXPECT_EQ(value.DecimalPlaces(), 3);
    // CurrentValue starts as an empty Variant, not null or zero.
    EXPECT_TRUE(value.CurrentValue().IsEmpty());
    EXPECT_FALSE(value.GotTols());

    const Slide slide;
    EXPECT_TRUE(slide.Enabled());
    EXPECT_EQ(slide.BackColor(), 12895428);
    EXPECT_EQ(slide.GetPicturePosition(), (Slide::PicturePosition{10, 10, 80, 80}));

    const SlideShow show;
    // A new show has no slides and no active slide, so its position is 0.
    EXPECT_EQ(show.CurrentPosition(), 0);
    EXPECT_FALSE(show.Binary());
    EXPECT_EQ(show.Slides().Count(), 0);
}

TEST(DocumentModelTest, BindingSettersRenameAndCount)
{
    Icon icon;
    // Setting a feature name stores it upper-cased for binding, keeps the given text as Name,
    // clears any sequence-number binding and raises Version from 0 to 1.
    icon.SetFeatureName("Hole 1");
    EXPECT_EQ(icon.FeatureName(), "HOLE 1");
    EXPECT_EQ(icon.Name(), "Hole 1");
    EXPECT_FALSE(icon.IsSequenceNumber());
    EXPECT_EQ(icon.Version(), 1);

    // Binding to a number names the icon '#12' and raises Version to 2; each binding setter adds
    // one.
    icon.SetSequenceNumber(12);
    EXPECT_EQ(icon.Name(), "#12");
    EXPECT_TRUE(icon.IsSequenceNumber());
    EXPECT_EQ(icon.SequenceNumber(), 12);
    EXPECT_EQ(icon.Version(), 2);

    icon.SetFeatureName("bohrung \xC3\xA9");  // upper-cased by the code page's letters
    EXPECT_EQ(icon.FeatureName(), "BOHRUNG \xC3\x89");
    EXPECT_FALSE(icon.IsSequenceNumber());
}

TEST(DocumentModelTest, SettersClampToTheirRanges)
{
    Icon icon;
    struct Case {
        const char* name;
        void (Icon::*set)(int32_t);
        int32_t (Icon::*get)() const;
    };
    // Left, Top, LeaderX and LeaderY share the range 0..1000: 1500 becomes 1000, -3 becomes 0, and
    // 250 passes unchanged.
    for (const Case& c : {Case{"Left", &Icon::SetLeft, &Icon::Left}, Case{"Top", &Icon::SetTop, &Icon::Top},
                          Case{"LeaderX", &Icon::SetLeaderX, &Icon::LeaderX},
                          Case{"LeaderY", &Icon::SetLeaderY, &Icon::LeaderY}}) {
        SCOPED_TRACE(c.name);
        (icon.*c.set)(1500);
        EXPECT_EQ((icon.*c.get)(), 1000);
        (icon.*c.set)(-3);
        EXPECT_EQ((icon.*c.get)(), 0);
        (icon.*c.set)(250);
        EXPECT_EQ((icon.*c.get)(), 250);
    }
    // The other limits: bend point at most 100, font size 8..24, display digits 3..15.
    icon.SetLeaderBendPoint(101);
    EXPECT_EQ(icon.LeaderBendPoint(), 100);
    icon.SetFontSize(30);
    EXPECT_EQ(icon.FontSize(), 24);
    icon.SetFontSize(2);
    EXPECT_EQ(icon.FontSize(), 8);
    icon.SetDisplayDigits(1);
    EXPECT_EQ(icon.DisplayDigits(), 3);
    icon.SetDisplayDigits(99);
    EXPECT_EQ(icon.DisplayDigits(), 15);

    Slide slide;  // the picture position is not clamped
    slide.SetPicturePosition(-5, 0, 200, 7);
    int16_t l = 0, t = 0, w = 0, h = 0;
    // The out-parameter overload gives the same four fields as the struct-returning one, so the
    // unclamped values can be compared as a struct.
    slide.GetPicturePosition(l, t, w, h);
    EXPECT_EQ((Slide::PicturePosition{l, t, w, h}), (Slide::PicturePosition{-5, 0, 200, 7}));
}

TEST(DocumentModelTest, PercentageIsAFractionReadBackHalvesToEven)
{
    Value value;
    // Percentage is kept as a fraction, and the integer accessor reads back the fraction times
    // 100.
    value.SetPercentage(75);
    EXPECT_DOUBLE_EQ(value.PercentageFraction(), 0.75);
    EXPECT_EQ(value.Percentage(), 75);
    // Halves go to the even neighbour: 74.5 reads as 74 and 75.5 as 76.
    value.SetPercentageFraction(0.745);
    EXPECT_EQ(value.Percentage(), 74);
    value.SetPercentageFraction(0.755);
    EXPECT_EQ(value.Percentage(), 76);
    // A fraction of 1e6 is 1e8 percent, too large for the integer read-back; setting it succeeds,
    // and only the read raises overflow.
    value.SetPercentageFraction(1e6);
    try {
        value.Percentage();
        FAIL() << "no overflow";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kOverflow);
    }
}

TEST(DocumentModelTest, InitializeResetsEverythingAndEmptiesChildren)
{
    SlideShow show;
    show.SetName("Bracket");
    show.SetHelpTopic(7);
    Icon& icon = show.Slides().Add().Icons().Add();
    icon.SetFontSize(20);
    icon.Values().Add().SetRow(9);
    // MoveNext makes slide 1 active, so the later reset of the cursor to 0 is visible.
    show.MoveNext();

    // Initialize restores the icon's defaults and empties its Values; the reference stays usable
    // because the icon itself stays in its slide.
    icon.Initialize();
    EXPECT_EQ(icon.FontSize(), 12);
    EXPECT_EQ(icon.Values().Count(), 0);

    // The show's Initialize returns true and clears the name, help topic, slides and position back
    // to 0.
    EXPECT_TRUE(show.Initialize());
    EXPECT_EQ(show.Name(), "");
    EXPECT_EQ(show.HelpTopic(), 0);
    EXPECT_EQ(show.Slides().Count(), 0);
    EXPECT_EQ(show.CurrentPosition(), 0);
}

TEST(DocumentModelTest, CollectionsAreOneBasedAndRefuseOtherPositions)
{
    SlideShow show;
    SlideCollection& slides = show.Slides();
    slides.Add().SetName("A");
    slides.Add().SetName("C");
    // Add(n) inserts after position n, so Add(1) between A and C becomes item 2. A slide added
    // this way takes its default name from resource 30127.
    Slide& inserted = slides.Add(1);
    EXPECT_EQ(inserted.Name(), GetResString(30127));
    inserted.SetName("B");
    // Add(3) with three slides appends, giving A B C D.
    slides.Add(3).SetName("D");

    std::string order;
    for (const Slide& slide : slides)
        order += slide.Name();
    EXPECT_EQ(order, "ABCD");
    EXPECT_EQ(slides.Item(1).Name(), "A");
    EXPECT_EQ(slides.Item(4).Name(), "D");

    // Position 0, a position past Count and a negative position are refused by both Item and Add
    // with subscript-out-of-range, and the refused inserts leave Count at 4.
    for (int32_t bad : {0, 5, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(slides.Item(bad), Error);
        try {
            slides.Add(bad);
            FAIL() << "inserted after " << bad;
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), err::kSubscriptOutOfRange);
        }
    }
    EXPECT_EQ(slides.Count(), 4);
    try {
        show.ActiveSlide();  // no slide active yet
        FAIL() << "active slide before MoveNext";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kSubscriptOutOfRange);
    }
}

// A show of `count` slides named "1", "2", ... with the given ones marked.
SlideShow ShowWithSlides(int count)
{
    SlideShow show;
    // Each slide's name is its one-based position as decimal text, so tests check the active slide
    // by name.
    for (int i = 1; i <= count; ++i)
        show.Slides().Add().SetName(std::to_string(i));
    return show;
}

// Moves forward with MoveNext only; callers pass a target between the current position and the
// slide count.
void MoveTo(SlideShow& show, int position)
{
    while (show.CurrentPosition() < position)
        show.MoveNext();
}

TEST(DocumentModelTest, MoveNextAndPreviousStopAtTheEnds)
{
    SlideShow show = ShowWithSlides(3);
    // With no active slide, IsFirstSlide is false and MovePrevious stays at 0.
    EXPECT_FALSE(show.IsFirstSlide());
    show.MovePrevious();
    EXPECT_EQ(show.CurrentPosition(), 0);
    show.MoveNext();
    EXPECT_TRUE(show.IsFirstSlide());
    // MovePrevious from slide 1 stays at 1 and never drops back to no slide.
    show.MovePrevious();
    EXPECT_EQ(show.CurrentPosition(), 1);
    MoveTo(show, 3);
    EXPECT_TRUE(show.IsLastSlide());
    // MoveNext on the last slide stays put.
    show.MoveNext();
    EXPECT_EQ(show.CurrentPosition(), 3);
    EXPECT_EQ(show.ActiveSlide().Name(), "3");

    SlideShow empty;
    // An empty show counts as being at its last slide, and MoveNext leaves it at 0.
    EXPECT_TRUE(empty.IsLastSlide());
    empty.MoveNext();
    EXPECT_EQ(empty.CurrentPosition(), 0);
}

TEST(DocumentModelTest, NextMatchingSlideWrapsAndNeverPicksTheActiveOne)
{
    struct Case {
        const char* name;
        std::set<std::string> marked;
        int active;
        int expected;
    };
    // The search starts after the active slide, wraps past the end to slide 1, and skips the
    // active slide. For example, active 4 with {2} marked tries 5, then 1, then stops at 2. With
    // no match, or only the active slide matching, the position does not change. From position 0
    // the search starts at slide 1.
    const Case cases[] = {
        {"wraps to an earlier slide", {"2"}, 4, 2},
        {"only the active slide", {"4"}, 4, 4},
        {"later slide first", {"2", "5"}, 4, 5},
        {"from the last slide", {"1", "3"}, 5, 1},
        {"from the first slide", {"1", "3"}, 1, 3},
        {"nothing marked", {}, 3, 3},
        {"before any slide", {"2"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlideShow show = ShowWithSlides(5);
        MoveTo(show, c.active);
        show.MoveNextWhere([&](const Slide& slide) { return c.marked.count(slide.Name()) > 0; });
        EXPECT_EQ(show.CurrentPosition(), c.expected);
    }
}

TEST(DocumentModelTest, HelpTopicFallsBackFromSlideToShowToThree)
{
    SlideShow show = ShowWithSlides(1);
    // Help is available only once a help file is set.
    EXPECT_FALSE(show.HelpAvailable());
    show.SetHelpFile("bracket.chm");
    EXPECT_TRUE(show.HelpAvailable());
    show.MoveNext();
    // With no topic on the slide or the show, the active topic is 3. A show topic of 20 is used
    // next, and a slide topic of 40 overrides both.
    EXPECT_EQ(show.ActiveHelpTopic(), 3);
    show.SetHelpTopic(20);
    EXPECT_EQ(show.ActiveHelpTopic(), 20);
    show.ActiveSlide().SetHelpTopic(40);
    EXPECT_EQ(show.ActiveHelpTopic(), 40);
}

} // namespace
} // namespace zel

// Averaging the last runs: which sample reaches which average value, the
// mean of the displayed numbers, and when the mean is classified.
#include "Fixtures.h"

#include "support/TestSupport.h"
#include "document/Evaluation.h"
#include "document/SampleContributions.h"
#include "document/SampleSet.h"
#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

using namespace evaltest;
using zel::SlideShow;
using zel::Value;

// One deviation reading. It has status 1 by default; bounds, when set, become ±plusTol for the
// hard bound and ±softPlusTol for the warning bound, and number=false shows "n/a".
struct Reading {
    double shown;
    int16_t status = 1;
    bool bounds = false;  // carries the bounds below
    double plusTol = 0.05;
    double softPlusTol = 0.04;
    bool number = true;  // false: shows a text that is no number
};

// A show with one icon per name, each with one deviation value at row 2.
void Build(SlideShow& show, const std::vector<std::pair<std::string, Reading>>& icons)
{
    show.Initialize();
    zel::Slide& slide = AddSlide(show);
    for (const auto& [name, reading] : icons) {
        Value& value = AddValue(AddIcon(slide, name), 2, 4);
        value.SetCurrentValue(reading.number ? zel::Variant(reading.shown) : zel::Variant("n/a"));
        value.SetTolerance(reading.status);
        if (reading.bounds) {
            value.SetPlusTol(reading.plusTol);
            value.SetMinusTol(-reading.plusTol);
            value.SetSoftPlusTol(reading.softPlusTol);
            value.SetSoftMinusTol(-reading.softPlusTol);
            value.SetGotTols(true);
        }
    }
}

// Items are counted from 1, so the defaults pick the first value of the first icon on the first
// slide.
Value& FirstValue(SlideShow& show, int slide = 1, int icon = 1)
{
    return show.Slides().Item(slide).Icons().Item(icon).Values().Item(1);
}

// The controller's averaging over records given newest first.
void Average(SlideShow& average, int16_t size, const std::vector<const SlideShow*>& records)
{
    // Records are collected in the order given, logged as Hst1.Log, Hst2.Log and so on, and then
    // CalculateAverage turns the sums into the mean.
    average.InitializeSampleSet(size);
    int n = 0;
    for (const SlideShow* record : records)
        record->CollectSampleSet(average, "Hst" + std::to_string(++n) + ".Log");
    average.CalculateAverage();
}

// The records collected in one pass, worked out with one key table.
void CollectAtOnce(SlideShow& average, const std::vector<const SlideShow*>& records,
                   const std::vector<std::string>& logNames)
{
    // All contributions are built against one key table; CollectSampleSets refuses contributions
    // whose tables differ.
    zel::SampleKeyTable keys;
    std::vector<std::unique_ptr<zel::SampleContributions>> contributions;
    std::vector<std::pair<const zel::SampleContributions*, std::string>> samples;
    for (size_t i = 0; i < records.size(); ++i) {
        // Each contribution is held by a unique_ptr, so the raw pointers in `samples` stay valid
        // while `contributions` grows and reallocates.
        contributions.push_back(std::make_unique<zel::SampleContributions>(*records[i], keys));
        samples.emplace_back(contributions.back().get(), logNames[i]);
    }
    // Only collects; the caller runs CalculateAverage afterwards.
    zel::CollectSampleSets(average, samples);
}

TEST(SampleSet, AveragesTheDisplayedNumbersWithTheBoundsOfTheFirstRecordThatHasThem)
{
    SlideShow r1, r2, r3, average;
    Build(r1, {{"H1", {0.010}}});
    Build(r2, {{"H1", {0.020, 1, true, 0.05, 0.02}}});
    Build(r3, {{"H1", {0.040, 3, true, 0.1, 0.08}}});
    Build(average, {{"H1", {0.010}}});
    Average(average, 3, {&r1, &r2, &r3});

    const Value& value = FirstValue(average);
    // The sum is 0.010 + 0.020 + 0.040 = 0.07 over 3 samples; the mean 0.02333 is stored as 0.023.
    EXPECT_NEAR(value.Summ(), 0.07, 1e-15);
    EXPECT_EQ(value.SummCount(), 3);
    EXPECT_EQ(value.CurrentValue(), zel::Variant(0.023));
    // Bounds come from r2, the first record in the list that has them: a plus bound of 0.05 and a
    // warning bound of 0.02. r3's wider bounds are ignored.
    EXPECT_EQ(value.PlusTol(), 0.05);
    EXPECT_EQ(value.Tolerance(), 2) << "0.023 lies beyond the warning bound 0.02 of record 2";
    EXPECT_TRUE(value.IsAverage());
    EXPECT_EQ(value.LogCount(), 3);
    EXPECT_TRUE(value.IsLogCol("Hst2.Log"));
    // Log names are compared with case.
    EXPECT_FALSE(value.IsLogCol("hst2.log"));
}

TEST(SampleSet, IncompleteOrEmptySetsAreNotClassified)
{
    SlideShow r1, r2, r3;
    Build(r1, {{"H1", {0.010, 1, true}}});
    Build(r2, {{"H1", {0.030, 1, true}}});
    // r3 has status 0, so it contributes nothing. The set holds 0.010 and 0.030, with mean 0.02,
    // but 2 samples out of 3 is too few, so the average stays at status 0.
    Build(r3, {{"H1", {0.500, 0}}});  // not evaluated in that run

    SlideShow twoOfThree;
    Build(twoOfThree, {{"H1", {0.010}}});
    Average(twoOfThree, 3, {&r1, &r2, &r3});
    EXPECT_EQ(FirstValue(twoOfThree).CurrentValue(), zel::Variant(0.02));
    EXPECT_EQ(FirstValue(twoOfThree).Tolerance(), 0);

    SlideShow sameRecordTwice;
    Build(sameRecordTwice, {{"H1", {0.010}}});
    sameRecordTwice.InitializeSampleSet(2);
    r1.CollectSampleSet(sameRecordTwice, "Hst1.Log");
    // The second record uses the same log name as the first and is skipped, so the count stays at
    // 1.
    r2.CollectSampleSet(sameRecordTwice, "Hst1.Log");
    EXPECT_EQ(FirstValue(sameRecordTwice).SummCount(), 1);

    SlideShow sizeZero;
    Build(sizeZero, {{"H1", {0.777, 3}}});
    // With a sample size of 0, nothing is collected and the value keeps its own number and status.
    Average(sizeZero, 0, {&r1, &r2});
    EXPECT_EQ(FirstValue(sizeZero).SummCount(), 0);
    EXPECT_EQ(FirstValue(sizeZero).CurrentValue(), zel::Variant(0.777));
    EXPECT_EQ(FirstValue(sizeZero).Tolerance(), 3);
}

TEST(SampleSet, PairsByIconNameAndTakesTheFirstSampleMet)
{
    // The sample: two icons named H1 on different slides, and a renamed one.
    SlideShow sample;
    Build(sample, {{"H1", {0.010}}, {"H2-old", {0.5}}});
    zel::Slide& second = AddSlide(sample);
    Value& later = AddValue(AddIcon(second, "H1"), 2, 4);
    later.SetCurrentValue(0.090);
    later.SetTolerance(1);

    // The average show: H1 on two slides, and H2 after its rename.
    SlideShow average;
    Build(average, {{"H1", {0.0}}, {"H2", {0.0}}});
    AddValue(AddIcon(AddSlide(average), "H1"), 2, 4);
    Average(average, 1, {&sample});

    // Both H1 values of the average take the first H1 met in the sample (0.010 on slide 1), not
    // the later 0.090.
    EXPECT_EQ(FirstValue(average, 1, 1).CurrentValue(), zel::Variant(0.01));
    EXPECT_EQ(FirstValue(average, 2, 1).CurrentValue(), zel::Variant(0.01)) << "each H1 collects on its own";
    EXPECT_EQ(FirstValue(average, 1, 2).SummCount(), 0) << "a renamed icon no longer collects";
}

TEST(SampleSet, ASampleWhoseTextIsNoNumberLeavesTheTurnToTheNext)
{
    SlideShow sample;
    // The first H1 shows "n/a", which reads as no number, so the second H1, at 0.030, supplies the
    // sample.
    Build(sample, {{"H1", {0.0, 1}}, {"H1", {0.030}}});
    FirstValue(sample).SetCurrentValue("n/a");
    SlideShow average;
    Build(average, {{"H1", {0.0}}});
    Average(average, 1, {&sample});
    EXPECT_EQ(FirstValue(average).CurrentValue(), zel::Variant(0.03));
}

TEST(SampleSet, ZeroShownWithoutDecimalsCountsAsZero)
{
    SlideShow sample;
    Build(sample, {{"H1", {0.3}}, {"H2", {2.0}}});
    for (int icon = 1; icon <= 2; ++icon)
        sample.Slides().Item(1).Icons().Item(icon).Values().Item(1).SetDecimalPlaces(0);
    SlideShow average;
    Build(average, {{"H1", {9.0}}, {"H2", {9.0}}});
    Average(average, 1, {&sample});
    // The sum is taken from the displayed text: with 0 decimals, 0.3 shows as "." and reads as 0,
    // while 2.0 shows as "2." and reads as 2.
    EXPECT_EQ(FirstValue(average, 1, 1).Summ(), 0.0);  // shown as "."
    EXPECT_EQ(FirstValue(average, 1, 2).Summ(), 2.0);  // shown as "2."
}

// The show-level collection takes shortcuts; it must leave every average
// value as the every-slide-with-every-slide pairing does.
TEST(SampleSet, ShowLevelCollectionMatchesThePairwiseWalk)
{
    // Four slides of 25 icons with 3 values each, named F0 to F5, so names repeat within a show.
    // Rows are 0 to 2 and columns 3 or 4; about one value in seven holds the text "x", and bounds
    // are set at random.
    auto build = [](SlideShow& show, unsigned seed) {
        std::mt19937 random(seed);
        show.Initialize();
        // More values than the collection takes at a time, so blocks meet.
        for (int s = 0; s < 4; ++s) {
            zel::Slide& slide = AddSlide(show);
            for (int i = 0; i < 25; ++i) {
                zel::Icon& icon = AddIcon(slide, "F" + std::to_string(random() % 6));
                for (int v = 0; v < 3; ++v) {
                    Value& value = AddValue(icon, static_cast<int16_t>(random() % 3), static_cast<int16_t>(3 + random() % 2));
                    value.SetTolerance(static_cast<int16_t>(random() % 4));
                    value.SetCurrentValue(random() % 7 == 0 ? zel::Variant("x") : zel::Variant((random() % 200) / 1000.0));
                    value.SetGotTols(random() % 2 == 0);
                    value.SetPlusTol((random() % 100) / 1000.0);
                }
            }
        }
    };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Three copies of the same average: `fast` collects show by show, `walked` slide by slide,
        // and `multi` all records in one pass.
        SlideShow fast, walked, multi;
        build(fast, seed);
        build(walked, seed);
        build(multi, seed);
        fast.InitializeSampleSet(3);
        walked.InitializeSampleSet(3);
        multi.InitializeSampleSet(3);
        std::vector<std::unique_ptr<SlideShow>> samples;
        std::vector<const SlideShow*> records;
        std::vector<std::string> files;
        for (unsigned record = 0; record < 4; ++record) {
            const SlideShow& sample = *samples.emplace_back(std::make_unique<SlideShow>());
            // Seeds seed*100 + 0, 1, 2, 0 make the fourth record repeat the first record's shape
            // and its file name Hst0.Log, which exercises the skip of a repeated log name.
            build(*samples.back(), seed * 100 + record % 3);  // the last record repeats a file name
            const std::string& file = files.emplace_back("Hst" + std::to_string(record % 3) + ".Log");
            sample.CollectSampleSet(fast, file);
            for (zel::Slide& averageSlide : walked.Slides())
                for (const zel::Slide& sampleSlide : sample.Slides())
                    sampleSlide.CollectSampleSet(averageSlide, file);
            records.push_back(&sample);
        }
        CollectAtOnce(multi, records, files);
        fast.CalculateAverage();
        walked.CalculateAverage();
        multi.CalculateAverage();
        // The one-pass result must match the show-by-show result byte for byte in binary form; the
        // loop below then compares fast and walked field by field.
        EXPECT_EQ(multi.ToBinary(), fast.ToBinary());
        for (int s = 1; s <= fast.Slides().Count(); ++s)
            for (int i = 1; i <= 25; ++i)
                for (int v = 1; v <= 3; ++v) {
                    const Value& a = fast.Slides().Item(s).Icons().Item(i).Values().Item(v);
                    const Value& b = walked.Slides().Item(s).Icons().Item(i).Values().Item(v);
                    EXPECT_EQ(a.Summ(), b.Summ());
                    EXPECT_EQ(a.SummCount(), b.SummCount());
                    EXPECT_EQ(a.LogCount(), b.LogCount());
                    EXPECT_EQ(a.PlusTol(), b.PlusTol());
                    EXPECT_EQ(a.CurrentValue(), b.CurrentValue());
                    EXPECT_EQ(a.Tolerance(), b.Tolerance());
                }
    }
}

// Every value's sample-set state, to compare two averages in full.
std::string SampleState(const SlideShow& show, const std::vector<std::string>& logNames)
{
    std::ostringstream state;
    // Precision 17 prints every double exactly enough to tell apart any two different sums or
    // bounds.
    state.precision(17);
    for (const zel::Slide& slide : show.Slides())
        for (const zel::Icon& icon : slide.Icons())
            for (const Value& value : icon.Values()) {
                state << icon.Name() << ' ' << value.DisplayText() << " status " << value.Tolerance() << " sum "
                      << value.Summ() << " count " << value.SummCount() << " bounds " << value.GotTols() << ' '
                      << value.PlusTol() << ' ' << value.MinusTol() << ' ' << value.SoftPlusTol() << ' '
                      << value.SoftMinusTol() << " log " << value.LogCount();
                // One flag per log name, so a record missing from or extra in a value's log shows
                // up in the comparison.
                for (const std::string& name : logNames)
                    state << ' ' << value.IsLogCol(name);
                state << '\n';
            }
    return state.str();
}

using Icons = std::vector<std::pair<std::string, Reading>>;

// Collecting all records in one pass must leave the average exactly as one
// collection per record does.
TEST(SampleSet, CollectingManyRecordsAtOnceMatchesOneByOne)
{
    const Icons layout = {{"H1", {0.0}}, {"H2", {0.0}}, {"H3", {0.0}}};
    // This reading carries bounds but shows no number, so its bounds must not be taken and the
    // next value with the same key must supply the sample.
    const Reading noNumber{0.0, 1, true, 0.5, 0.4, false};
    const Reading bounded{0.020, 3, true, 0.05, 0.02};
    struct Case {
        const char* name;
        int16_t sampleSize;
        std::vector<Icons> records;  // newest first, logged as Hst1.Log, Hst2.Log ...
        std::vector<std::string> logNames = {};  // instead of the numbered names
        std::string alreadyLogged = {};          // in every average value's log before collecting
    } cases[] = {
        {"with and without bounds, the first bounds win",
         3, {{{"H1", {0.010}}, {"H2", {0.011}}}, {{"H1", bounded}, {"H2", {0.012, 1, true, 0.1, 0.08}}},
             {{"H1", {0.040, 1, true, 0.2, 0.1}}, {"H2", bounded}, {"H3", {0.013, 2}}}}},
        {"no displayed number: the next value of the key, or nothing",
         2, {{{"H1", noNumber}, {"H1", {0.030}}, {"H2", noNumber}}, {{"H1", {0.010}}, {"H2", {0.020}}}}},
        {"a key repeated in a record: the first evaluated one wins",
         2, {{{"H1", {0.5, 0}}, {"H1", {0.030, 1, true, 0.3, 0.2}}, {"H1", bounded}}, {{"H1", {0.010}}, {"H1", {0.9}}}}},
        {"fewer records than the sample size",
         5, {{{"H1", bounded}, {"H3", {0.007}}}, {{"H1", {0.010}}}}},
        {"more records than the sample size",
         2, {{{"H1", {0.001}}}, {{"H1", {0.002}}}, {{"H1", {0.004}}}}},
        {"a record already in the log",
         3, {{{"H1", {0.010}}}, {{"H1", {0.020}}}, {{"H1", {0.040}}}}, {}, "Hst2.Log"},
        {"the same record name twice",
         3, {{{"H1", {0.010}}}, {{"H1", {0.020}}}, {{"H1", {0.040}}}}, {"Hst1.Log", "Hst2.Log", "Hst1.Log"}},
        {"no records", 3, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> logNames = test.logNames;
        // Cases without explicit names fall back to Hst1.Log, Hst2.Log and so on, counted from the
        // first record.
        for (size_t i = logNames.size(); i < test.records.size(); ++i)
            logNames.push_back("Hst" + std::to_string(i + 1) + ".Log");
        std::vector<SlideShow> records(test.records.size());
        for (size_t i = 0; i < records.size(); ++i)
            Build(records[i], test.records[i]);

        // The slide-by-slide walk shares no code with the show-level paths.
        SlideShow oneByOne, walked, atOnce;
        for (SlideShow* average : {&oneByOne, &walked, &atOnce}) {
            Build(*average, layout);
            // A second H1 on the same slide must collect on its own, so the pairing by key cannot
            // stop at its first match.
            AddValue(AddIcon(average->Slides().Item(1), "H1"), 2, 4);  // a second H1 collects on its own
            average->InitializeSampleSet(test.sampleSize);
            // Pre-logging a name makes every collecting path skip that record for every value.
            if (!test.alreadyLogged.empty())
                for (zel::Icon& icon : average->Slides().Item(1).Icons())
                    for (Value& value : icon.Values())
                        value.AddLog(test.alreadyLogged);
        }
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].CollectSampleSet(oneByOne, logNames[i]);
            for (zel::Slide& averageSlide : walked.Slides())
                for (const zel::Slide& sampleSlide : records[i].Slides())
                    sampleSlide.CollectSampleSet(averageSlide, logNames[i]);
        }
        std::vector<const SlideShow*> recordPointers;
        for (const SlideShow& record : records)
            recordPointers.push_back(&record);
        CollectAtOnce(atOnce, recordPointers, logNames);

        // The states are compared both before and after CalculateAverage, so both the collected
        // sums and the classified means must agree.
        EXPECT_EQ(SampleState(atOnce, logNames), SampleState(oneByOne, logNames));
        EXPECT_EQ(SampleState(atOnce, logNames), SampleState(walked, logNames));
        for (SlideShow* average : {&oneByOne, &walked, &atOnce})
            average->CalculateAverage();
        EXPECT_EQ(SampleState(atOnce, logNames), SampleState(oneByOne, logNames));
        EXPECT_EQ(SampleState(atOnce, logNames), SampleState(walked, logNames));
        EXPECT_EQ(atOnce.ToBinary(), oneByOne.ToBinary());
    }
}

// Values that took every record of a collection share its log; one that
// takes a further record must not add it to the others' logs.
TEST(SampleSet, ASharedLogGrowsForItsOwnValueOnly)
{
    SlideShow r1, r2, r3, average;
    Build(r1, {{"H1", {0.010}}, {"H2", {0.020}}});
    Build(r2, {{"H1", {0.011}}, {"H2", {0.021}}});
    Build(r3, {{"H1", {0.012}}});
    Build(average, {{"H1", {0.0}}, {"H2", {0.0}}});
    average.InitializeSampleSet(3);
    // H1 and H2 take both records in one pass; r3 holds only H1, so only H1 gains Hst3.Log.
    CollectAtOnce(average, {&r1, &r2}, {"Hst1.Log", "Hst2.Log"});
    r3.CollectSampleSet(average, "Hst3.Log");

    const Value& h1 = FirstValue(average, 1, 1);
    const Value& h2 = FirstValue(average, 1, 2);
    EXPECT_EQ(h1.LogCount(), 3);
    EXPECT_TRUE(h1.IsLogCol("Hst3.Log"));
    EXPECT_EQ(h2.LogCount(), 2);
    EXPECT_FALSE(h2.IsLogCol("Hst3.Log"));
    EXPECT_TRUE(h2.IsLogCol("Hst1.Log") && h2.IsLogCol("Hst2.Log"));

    // The copy must own its logs, so adding a name to the copy leaves the original's H2 unchanged.
    SlideShow copy(average);
    FirstValue(copy, 1, 2).AddLog("Hst9.Log");
    EXPECT_FALSE(h2.IsLogCol("Hst9.Log")) << "a copied show's log is its own";
}

// Shows of the shape interned last reuse its keys; a renamed icon or a moved
// cell is looked up afresh.
TEST(SampleKeyTable, KeysFollowNamesAndCellsWhetherOrNotTheShapeRepeats)
{
    SlideShow first, same, renamed, moved;
    Build(first, {{"H1", {0.0}}, {"H2", {0.0}}});
    Build(same, {{"H1", {0.5}}, {"H2", {0.5}}});
    Build(renamed, {{"H1", {0.0}}, {"H3", {0.0}}});
    Build(moved, {{"H1", {0.0}}, {"H2", {0.0}}});
    FirstValue(moved, 1, 2).SetRow(3);

    zel::SampleKeyTable keys;
    // One key comes back per value, in show order; here there are two.
    const std::vector<int32_t> firstKeys = keys.InternKeys(first);
    // A show of the same shape gets the same keys whatever its numbers.
    EXPECT_EQ(keys.InternKeys(same), firstKeys);
    // FindKeys adds nothing: an unknown name (H3) or a value moved to another row gives kNoKey,
    // while unchanged values keep their keys.
    EXPECT_EQ(keys.FindKeys(renamed), (std::vector<int32_t>{firstKeys[0], zel::SampleKeyTable::kNoKey}));
    EXPECT_EQ(keys.FindKeys(moved), (std::vector<int32_t>{firstKeys[0], zel::SampleKeyTable::kNoKey}));
    // Interning the renamed show keeps H1's key and gives H3 a new one.
    const std::vector<int32_t> renamedKeys = keys.InternKeys(renamed);
    EXPECT_EQ(renamedKeys[0], firstKeys[0]);
    EXPECT_NE(renamedKeys[1], firstKeys[1]);
    EXPECT_EQ(keys.FindKeys(first), firstKeys) << "the keys of an earlier shape stay";
}

TEST(SampleSet, RecordsWorkedOutWithDifferentKeyTablesAreRefused)
{
    SlideShow r1, r2, average;
    Build(r1, {{"H1", {0.010}}});
    Build(r2, {{"H1", {0.020}}});
    Build(average, {{"H1", {0.0}}});
    average.InitializeSampleSet(2);
    zel::SampleKeyTable keys1, keys2;
    const zel::SampleContributions c1(r1, keys1), c2(r2, keys2);
    // Mixing key tables throws before anything is collected, so the value's count stays at 0.
    EXPECT_THROW(zel::CollectSampleSets(average, {{&c1, "Hst1.Log"}, {&c2, "Hst2.Log"}}), std::invalid_argument);
    EXPECT_EQ(FirstValue(average).SummCount(), 0);
}

// Records as the history files them: evaluated shows saved in the binary form.
TEST(SampleSet, AveragesSnapshotsReadBackFromBinaryFiles)
{
    zeltest::TempDir dir;
    zel::CollectedDiagnostics diagnostics;
    const double deviations[] = {0.0123, 0.0456, -0.0301};
    std::vector<std::string> files;
    for (double deviation : deviations) {
        SlideShow run;
        run.Initialize();
        AddValue(AddIcon(AddSlide(run), "HOLE1"), 2, 4);
        // The deviation goes in cell index 4, with bounds of 0.05 in cells 2 and 3, shown with 3
        // decimals.
        ReportedData core(RowReport("ANPD:C", "HOLE1", 2, {0.0, 0.0, 0.05, 0.05, deviation}, 3));
        const zel::ReportFlags flags = zel::DecodeReportFormat("ANPD:C");
        ASSERT_EQ(run.UpdateReport(core, flags.bRows, flags.bCols), 1);
        files.push_back((dir / ("Hst" + std::to_string(files.size() + 1) + ".Log")).string());
        ASSERT_TRUE(run.SaveToBinary(files.back(), diagnostics));
    }
    SlideShow average;
    average.Initialize();
    // The file list is reversed so the newest file comes first, matching the newest-first order
    // used elsewhere in these tests, with a sample size of 3.
    zel::AverageSnapshots(average, 3, {files.rbegin(), files.rend()}, diagnostics);
    const Value& value = FirstValue(average);
    // The sum uses the displayed numbers .012, .046 and -.030, not the raw deviations, and the
    // mean .00933 is then shown as ".009".
    EXPECT_EQ(value.CurrentValue(), zel::Variant(0.009));  // (.012 + .046 - .030) / 3 = .00933
    EXPECT_EQ(value.Tolerance(), 1);
    EXPECT_EQ(value.DisplayText(), ".009");
}

} // namespace

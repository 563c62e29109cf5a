// How the values of one show behaved over the runs of a history folder: the
// values of each run's show are matched to those of a layout show (the
// newest run's) by slide name, icon, row and column, and each gives the
// figures a quality engineer reads: mean, sample standard deviation, range,
// the bounds, Cp and Cpk, how many readings were warnings or errors, and the
// run rules that point at drift. Pure computation: the caller loads the shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

class Icon;
class Slide;
class SlideShow;
class Value;

// Where a value sits in its show, as every run of the show has it.
struct ValueKey {
    std::string slide;
    std::string icon;  // the feature name, or "#" and the sequence number
    int16_t row = 0;
    int16_t column = 0;
    bool operator==(const ValueKey&) const = default;
};

// What the statistics take of one run's values, copied out of its show, so
// that shows can be read and let go on other threads. Each run's values
// are read once; their bounds only until a value has some, so they are
// kept apart.
struct ValueReading {
    double number = 0;
    int16_t tolerance = 0;
    int8_t significantDigits = 15;
    bool measured = false;       // else not in that run, or no number
    bool carriesBounds = false;  // a deviation classified against its bounds

    std::optional<double> Number() const { return measured ? std::optional<double>(number) : std::nullopt; }
};
struct ValueBounds {
    double minusTol = 0, plusTol = 0, softMinusTol = 0, softPlusTol = 0;
};
struct RunReadings {
    std::vector<ValueReading> values;  // one per layout value
    std::vector<ValueBounds> bounds;   // the same
};

// The "DA" values of a layout show, found again in the show of another run.
class ValueMatcher {
public:
    // Every "DA" value of the show, in slide, icon and value order.
    explicit ValueMatcher(const SlideShow& layout);
    // The "DA" values of one icon of the slide.
    ValueMatcher(const Slide& slide, const Icon& icon);

    size_t Size() const { return m_keys.size(); }
    const std::vector<ValueKey>& Keys() const { return m_keys; }
    // Decimals the layout shows the value with.
    int16_t Decimals(size_t index) const { return m_decimals[index]; }

    // For every layout value, the reading of the value of `show` under the
    // same key (none where there is none). A key the show repeats pairs its
    // first occurrence with the layout's first, its second with the second,
    // and so on. Safe on several threads at once.
    RunReadings Read(const SlideShow& show) const;
    // The same into `readings`, reusing its room.
    void Read(const SlideShow& show, RunReadings& readings) const;

private:
    void Add(const Slide& slide, const Icon& icon);
    void RecordShape(const SlideShow& layout);
    // The common case, a run of the very layout: pairs by position, and
    // false, pairing nothing, when the show is shaped otherwise.
    // `onMatch(index, value)` for each layout value found.
    template <class OnMatch>
    bool MatchByPosition(const SlideShow& show, OnMatch&& onMatch) const;
    // Pairs by slide name, icon label and cell: one entry per layout value, or null.
    std::vector<const Value*> MatchByKey(const SlideShow& show) const;

    // The layout's slides, icons and values in order, as MatchByPosition
    // compares them with a run's show.
    struct SlideShape {
        std::string name;
        int32_t icons;
    };
    struct IconShape {
        bool isSequenceNumber;
        int32_t sequenceNumber;
        std::string featureName;
        int32_t values;
    };
    struct ValueShape {
        int16_t row;
        int16_t column;
        bool measured;
        size_t index;  // in m_keys, when measured
    };
    std::vector<SlideShape> m_slideShapes;
    std::vector<IconShape> m_iconShapes;
    std::vector<ValueShape> m_valueShapes;
    bool m_hasShape = false;

    struct Cell {
        int16_t row;
        int16_t column;
        size_t index;
    };
    std::vector<ValueKey> m_keys;
    std::vector<int16_t> m_decimals;
    // Slide name, then icon label, then the values' cells.
    std::unordered_map<std::string, std::unordered_map<std::string, std::vector<Cell>>> m_index;
};

struct ValueStatistics {
    ValueKey key;
    int16_t decimals = 3;
    int32_t n = 0;  // runs with a number
    std::optional<double> mean, stdev, min, max;
    std::optional<double> lower, upper;  // the bounds, none where the value has none on that side
    std::optional<double> warnLower, warnUpper;  // where the warning zone begins, with the bounds
    std::optional<double> cp, cpk;
    int32_t warnings = 0;  // of the n readings, status 2
    int32_t errors = 0;    // of the n readings, status 3
    // Only when asked for: one point per run, oldest first (none where the
    // run had no number), and its status.
    std::vector<std::optional<double>> points;
    std::vector<int16_t> statuses;
};

class HistoryStatistics {
public:
    explicit HistoryStatistics(ValueMatcher matcher, bool keepPoints = false);

    const ValueMatcher& Matcher() const { return m_matcher; }
    // Adds one run, newest first: the bounds come from the newest run whose
    // value carries them, as the average takes them: a deviation (column 4)
    // classified against them, with a number.
    void AddRun(const SlideShow& show);
    // The same with the run's values read already (Matcher().Read).
    void AddRun(const RunReadings& readings);
    int32_t Runs() const { return m_runs; }

    // One entry per layout value, in layout order.
    std::vector<ValueStatistics> Results() const;

private:
    // What each run changes, side by side; the bounds and the points apart.
    struct Accumulator {
        double mean = 0;
        double squares = 0;  // sum of squared distances from the mean (Welford)
        double min = 0, max = 0;
        int32_t n = 0;
        int32_t warnings = 0, errors = 0;
        bool bounded = false;
    };
    struct Points {
        std::vector<std::optional<double>> points;  // newest first
        std::vector<int16_t> statuses;
    };

    ValueMatcher m_matcher;
    bool m_keepPoints;
    std::vector<Accumulator> m_values;
    std::vector<ValueBounds> m_bounds;  // of the values bounded
    std::vector<Points> m_points;       // when kept
    int32_t m_runs = 0;
};

// The points the usual run rules single out as drift: seven or more in a row
// on one side of the mean, six or more in a row each rising, or each falling.
// Points without a number are passed over; a point on the mean breaks a side.
std::vector<bool> DriftPoints(const std::vector<std::optional<double>>& points, double mean);

} // namespace zel

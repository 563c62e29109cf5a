/*
 * Collects the "DA" values of a layout show as keys and pairs the values of each run's show with
 * them. Pairing is by position when the run's show has exactly the layout's slides, icons and
 * cells, and by slide name, icon label, row and column otherwise. Each run's readings are copied
 * into RunReadings. HistoryStatistics folds them, run after run, into one running accumulator per
 * layout value, takes each value's bounds once, and may keep every point. Results then derives the
 * spread and capability figures, and DriftPoints flags run-rule points in a kept series.
 */
#include "report/HistoryStatistics.h"

#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "report/ShowValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zel {

namespace {

// Tolerance statuses counted as warnings and errors; kError is also the highest status
// CarriesBounds accepts.
constexpr int16_t kWarning = 2;
constexpr int16_t kError = 3;
// Run lengths in points, not steps: six rising points are five rises.
constexpr size_t kSideRun = 7;
constexpr size_t kSlopeRun = 6;

bool IsMeasuredValue(const Value& value)
{
    return value.ValueType() == "DA";
}

// Marks every member of each stretch of at least `length` points for which
// `continues(previous, current)` holds between neighbours.
void MarkRuns(const std::vector<size_t>& measured, const std::vector<std::optional<double>>& points, size_t length,
              const auto& continues, std::vector<bool>& flags)
{
    // `start` is the first measured position of the current stretch. Example with length 6 and ten
    // rising points: no break occurs until i reaches 10, and then 10 - 0 >= 6 marks all ten. With
    // no measured points the loop body never runs.
    size_t start = 0;
    for (size_t i = 1; i <= measured.size(); ++i) {
        // At i == size the stretch is closed, and the short circuit keeps indexing inside
        // `measured`. Every index in `measured` must have a number, since the points are
        // dereferenced.
        const bool goesOn = i < measured.size() && continues(*points[measured[i - 1]], *points[measured[i]]);
        if (goesOn)
            continue;
        // A stretch shorter than `length` is dropped without marking; flags are only ever set, so
        // several calls combine as OR.
        if (i - start >= length)
            for (size_t j = start; j < i; ++j)
                flags[measured[j]] = true;
        start = i;
    }
}

// Bounds mean something for a deviation that was classified against them, as
// for the values that contribute to an average; a snapshot marks the bounds
// of every value as read, measured or not.
bool CarriesBounds(const Value& value)
{
    // Tolerance must lie in 1..kError, so status 0 (and anything outside that range) carries no
    // bounds.
    return value.Column() == kDeviationColumn && value.GotTols() && value.Tolerance() >= 1 &&
           value.Tolerance() <= kError;
}

} // namespace

// Add fills m_keys in slide, icon and value order; RecordShape walks the same order afterwards, so
// its indices line up with m_keys.
ValueMatcher::ValueMatcher(const SlideShow& layout)
{
    for (const Slide& slide : layout.Slides())
        for (const Icon& icon : slide.Icons())
            Add(slide, icon);
    RecordShape(layout);
}

void ValueMatcher::RecordShape(const SlideShow& layout)
{
    // Counts only measured values, so each measured cell's index equals its position in m_keys.
    size_t index = 0;
    for (const Slide& slide : layout.Slides()) {
        m_slideShapes.push_back({slide.Name(), slide.Icons().Count()});
        for (const Icon& icon : slide.Icons()) {
            m_iconShapes.push_back({icon.IsSequenceNumber(), icon.SequenceNumber(),
                                    icon.IsSequenceNumber() ? std::string() : icon.FeatureName(), icon.Values().Count()});
            for (const Value& value : icon.Values()) {
                const bool measured = IsMeasuredValue(value);
                m_valueShapes.push_back({value.Row(), value.Column(), measured, measured ? index++ : 0});
            }
        }
    }
    // Only the layout constructor sets this; a matcher built from one icon always falls back to
    // MatchByKey.
    m_hasShape = true;
}

template <class OnMatch>
bool ValueMatcher::MatchByPosition(const SlideShow& show, OnMatch&& onMatch) const
{
    // Icon and value counts are checked before descending, so the shape iterators never run past
    // their vectors.
    if (!m_hasShape || show.Slides().Count() != static_cast<int32_t>(m_slideShapes.size()))
        return false;
    auto iconShape = m_iconShapes.begin();
    auto valueShape = m_valueShapes.begin();
    auto slideShape = m_slideShapes.begin();
    for (const Slide& slide : show.Slides()) {
        if (slide.Name() != slideShape->name || slide.Icons().Count() != slideShape->icons)
            return false;
        ++slideShape;
        for (const Icon& icon : slide.Icons()) {
            const IconShape& shape = *iconShape++;
            if (icon.IsSequenceNumber() != shape.isSequenceNumber || icon.Values().Count() != shape.values ||
                (shape.isSequenceNumber ? icon.SequenceNumber() != shape.sequenceNumber
                                        : icon.FeatureName() != shape.featureName))
                return false;
            for (const Value& value : icon.Values()) {
                const ValueShape& cell = *valueShape++;
                if (value.Row() != cell.row || value.Column() != cell.column || IsMeasuredValue(value) != cell.measured)
                    return false;
                // Earlier cells may already have been reported when a later mismatch returns
                // false; Read clears the readings for that reason.
                if (cell.measured)
                    onMatch(cell.index, value);
            }
        }
    }
    return true;
}

ValueMatcher::ValueMatcher(const Slide& slide, const Icon& icon)
{
    Add(slide, icon);
}

void ValueMatcher::Add(const Slide& slide, const Icon& icon)
{
    // Cells are grouped under this label, which MatchByKey recomputes for the run's icons.
    const std::string label = FeatureLabel(icon);
    for (const Value& value : icon.Values()) {
        if (!IsMeasuredValue(value))
            continue;
        // The cell's index is the position of the key pushed next, keeping m_index, m_keys and
        // m_decimals parallel. A repeated key becomes a further cell, in layout order.
        m_index[slide.Name()][label].push_back({value.Row(), value.Column(), m_keys.size()});
        m_keys.push_back({slide.Name(), label, value.Row(), value.Column()});
        m_decimals.push_back(value.DecimalPlaces());
    }
}

std::vector<const Value*> ValueMatcher::MatchByKey(const SlideShow& show) const
{
    // Entries stay null for layout values the show lacks.
    std::vector<const Value*> matched(m_keys.size(), nullptr);
    for (const Slide& slide : show.Slides()) {
        const auto icons = m_index.find(slide.Name());
        if (icons == m_index.end())
            continue;
        for (const Icon& icon : slide.Icons()) {
            const auto cells = icons->second.find(FeatureLabel(icon));
            if (cells == icons->second.end())
                continue;
            for (const Value& value : icon.Values()) {
                if (!IsMeasuredValue(value))
                    continue;
                for (const Cell& cell : cells->second) {
                    // Skipping cells already taken pairs the n-th repeat in the show with the n-th
                    // in the layout; surplus repeats in the show find no cell and are dropped.
                    if (cell.row == value.Row() && cell.column == value.Column() && !matched[cell.index]) {
                        matched[cell.index] = &value;
                        break;
                    }
                }
            }
        }
    }
    return matched;
}

// m_matcher is declared first in the class, so it is moved in before the vectors are sized from
// it. m_points stays empty unless points are kept.
HistoryStatistics::HistoryStatistics(ValueMatcher matcher, bool keepPoints)
    : m_matcher(std::move(matcher)), m_keepPoints(keepPoints), m_values(m_matcher.Size()),
      m_bounds(m_matcher.Size()), m_points(keepPoints ? m_matcher.Size() : 0)
{
}

RunReadings ValueMatcher::Read(const SlideShow& show) const
{
    RunReadings readings;
    Read(show, readings);
    return readings;
}

void ValueMatcher::Read(const SlideShow& show, RunReadings& readings) const
{
    // assign resets every entry while reusing the vectors' capacity.
    readings.values.assign(m_keys.size(), ValueReading());
    readings.bounds.assign(m_keys.size(), ValueBounds());
    // A run of the layout is read while its values are walked, once.
    const auto read = [&readings](size_t index, const Value& value) {
        ValueReading& reading = readings.values[index];
        const std::optional<double> number = MeasuredNumber(value);
        reading.measured = number.has_value();
        // An absent number reads as 0; `measured` tells it apart from a real 0.
        reading.number = number.value_or(0);
        reading.tolerance = value.Tolerance();
        reading.significantDigits = static_cast<int8_t>(SignificantDigits(value));
        reading.carriesBounds = CarriesBounds(value);
        // A report's minus tolerance of 0 arrives negated; -0 would print as "-0".
        readings.bounds[index] = {value.MinusTol() + 0.0, value.PlusTol() + 0.0, value.SoftMinusTol() + 0.0,
                                  value.SoftPlusTol() + 0.0};
    };
    // On a full positional match every layout value has been read, and nothing else is needed.
    if (MatchByPosition(show, read))
        return;
    // A failed positional match may have filled some entries before returning false, so they are
    // reset before key matching.
    readings.values.assign(m_keys.size(), ValueReading());
    readings.bounds.assign(m_keys.size(), ValueBounds());
    const std::vector<const Value*> matched = MatchByKey(show);
    // Layout values the show lacks keep the default reading, with measured false.
    for (size_t i = 0; i < matched.size(); ++i)
        if (matched[i])
            read(i, *matched[i]);
}

void HistoryStatistics::AddRun(const SlideShow& show)
{
    AddRun(m_matcher.Read(show));
}

void HistoryStatistics::AddRun(const RunReadings& readings)
{
    // Counts every run, including one in which nothing matched.
    ++m_runs;
    // Guards against readings sized for a different matcher.
    const size_t count = std::min(m_values.size(), readings.values.size());
    for (size_t i = 0; i < count; ++i) {
        Accumulator& figures = m_values[i];
        const ValueReading& reading = readings.values[i];
        // Bounds latch once: the first run in call order whose reading is measured and carries
        // bounds supplies them. Later runs never overwrite them.
        if (!figures.bounded && reading.measured && reading.carriesBounds) {
            figures.bounded = true;
            m_bounds[i] = readings.bounds[i];
        }
        if (m_keepPoints) {
            // One point per run for every value, including runs without a number (an empty point
            // with status 0), so the series of all values stay aligned.
            m_points[i].points.push_back(reading.Number());
            m_points[i].statuses.push_back(reading.measured ? reading.tolerance : int16_t{0});
        }
        if (!reading.measured || !std::isfinite(reading.number))
            continue;
        const double x = reading.number;
        // Welford's update. Example with readings 2 then 4: after the first, n=1, mean=2,
        // squares=0. The second gives delta=2, mean=3, squares=2*(4-3)=2, so the variance is 2/1
        // and the deviation about 1.414.
        ++figures.n;
        const double delta = x - figures.mean;
        figures.mean += delta / figures.n;
        figures.squares += delta * (x - figures.mean);
        // The first reading seeds min and max; otherwise the initial 0 could win.
        figures.min = figures.n == 1 ? x : std::min(figures.min, x);
        figures.max = figures.n == 1 ? x : std::max(figures.max, x);
        // Only readings that entered the figures are counted, so warnings and errors never exceed
        // n.
        figures.warnings += reading.tolerance == kWarning ? 1 : 0;
        figures.errors += reading.tolerance == kError ? 1 : 0;
    }
}

std::vector<ValueStatistics> HistoryStatistics::Results() const
{
    std::vector<ValueStatistics> results;
    results.reserve(m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i) {
        const Accumulator& figures = m_values[i];
        ValueStatistics entry;
        entry.key = m_matcher.Keys()[i];
        entry.decimals = m_matcher.Decimals(i);
        entry.n = figures.n;
        entry.warnings = figures.warnings;
        entry.errors = figures.errors;
        // With no reading, mean, min and max stay empty.
        if (figures.n > 0) {
            entry.mean = figures.mean;
            entry.min = figures.min;
            entry.max = figures.max;
        }
        if (figures.n > 1)
            entry.stdev = std::sqrt(std::max(0.0, figures.squares / (figures.n - 1)));
        const bool oneSided = IsOneSidedZone(entry.key.row);
        // A row that IsOneSidedZone accepts takes only the upper bound and upper warning limit.
        if (figures.bounded) {
            const ValueBounds& bounds = m_bounds[i];
            entry.upper = bounds.plusTol;
            entry.warnUpper = bounds.softPlusTol;
            if (!oneSided) {
                entry.lower = bounds.minusTol;
                entry.warnLower = bounds.softMinusTol;
            }
        }
        // Example with upper 10, lower 4, mean 8 and s 0.5: cp = 6/3 = 2 and cpk = min(2, 4)/1.5 ≈
        // 1.33. Since upper implies bounded, a missing lower here means a one-sided zone.
        if (entry.stdev && *entry.stdev > 0 && entry.upper) {
            const double s = *entry.stdev;
            if (entry.lower) {
                entry.cp = (*entry.upper - *entry.lower) / (6 * s);
                entry.cpk = std::min(*entry.upper - *entry.mean, *entry.mean - *entry.lower) / (3 * s);
            } else if (oneSided) {
                entry.cpk = (*entry.upper - *entry.mean) / (3 * s);
            }
        }
        if (m_keepPoints) {
            // Reverses the order of the AddRun calls: with runs added newest first, the points
            // come out oldest first.
            entry.points.assign(m_points[i].points.rbegin(), m_points[i].points.rend());
            entry.statuses.assign(m_points[i].statuses.rbegin(), m_points[i].statuses.rend());
        }
        results.push_back(std::move(entry));
    }
    return results;
}

std::vector<bool> DriftPoints(const std::vector<std::optional<double>>& points, double mean)
{
    // Points without a number are left out of `measured` and are never flagged.
    std::vector<bool> flags(points.size(), false);
    std::vector<size_t> measured;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i])
            measured.push_back(i);
    // A point exactly on the mean has side 0.
    const auto side = [mean](double x) { return x > mean ? 1 : x < mean ? -1 : 0; };
    MarkRuns(measured, points, kSideRun,
             [&](double a, double b) { return side(a) != 0 && side(a) == side(b); }, flags);
    // Strict comparisons: two equal neighbours break both a rising and a falling stretch.
    MarkRuns(measured, points, kSlopeRun, [](double a, double b) { return b > a; }, flags);
    MarkRuns(measured, points, kSlopeRun, [](double a, double b) { return b < a; }, flags);
    return flags;
}

} // namespace zel

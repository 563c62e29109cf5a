#include "report/HistoryStatistics.h"

#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "report/ShowValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zel {

namespace {

constexpr int16_t kWarning = 2;
constexpr int16_t kError = 3;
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
    size_t start = 0;
    for (size_t i = 1; i <= measured.size(); ++i) {
        const bool goesOn = i < measured.size() && continues(*points[measured[i - 1]], *points[measured[i]]);
        if (goesOn)
            continue;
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
    return value.Column() == kDeviationColumn && value.GotTols() && value.Tolerance() >= 1 &&
           value.Tolerance() <= kError;
}

} // namespace

ValueMatcher::ValueMatcher(const SlideShow& layout)
{
    for (const Slide& slide : layout.Slides())
        for (const Icon& icon : slide.Icons())
            Add(slide, icon);
    RecordShape(layout);
}

void ValueMatcher::RecordShape(const SlideShow& layout)
{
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
    m_hasShape = true;
}

bool ValueMatcher::MatchByPosition(const SlideShow& show, std::vector<const Value*>& matched) const
{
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
                if (cell.measured)
                    matched[cell.index] = &value;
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
    const std::string label = FeatureLabel(icon);
    for (const Value& value : icon.Values()) {
        if (!IsMeasuredValue(value))
            continue;
        m_index[slide.Name()][label].push_back({value.Row(), value.Column(), m_keys.size()});
        m_keys.push_back({slide.Name(), label, value.Row(), value.Column()});
        m_decimals.push_back(value.DecimalPlaces());
    }
}

std::vector<const Value*> ValueMatcher::Match(const SlideShow& show) const
{
    std::vector<const Value*> matched(m_keys.size(), nullptr);
    if (MatchByPosition(show, matched))
        return matched;
    std::fill(matched.begin(), matched.end(), nullptr);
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

HistoryStatistics::HistoryStatistics(ValueMatcher matcher, bool keepPoints)
    : m_matcher(std::move(matcher)), m_keepPoints(keepPoints), m_values(m_matcher.Size())
{
}

void HistoryStatistics::AddRun(const SlideShow& show)
{
    AddRun(m_matcher.Match(show));
}

void HistoryStatistics::AddRun(const std::vector<const Value*>& matched)
{
    ++m_runs;
    for (size_t i = 0; i < m_values.size() && i < matched.size(); ++i) {
        Accumulator& figures = m_values[i];
        const Value* value = matched[i];
        const std::optional<double> number = value ? MeasuredNumber(*value) : std::nullopt;
        if (!figures.bounded && number && CarriesBounds(*value)) {
            figures.bounded = true;
            // A report's minus tolerance of 0 arrives negated; -0 would print as "-0".
            figures.minusTol = value->MinusTol() + 0.0;
            figures.plusTol = value->PlusTol() + 0.0;
            figures.softMinusTol = value->SoftMinusTol() + 0.0;
            figures.softPlusTol = value->SoftPlusTol() + 0.0;
        }
        if (m_keepPoints) {
            figures.points.push_back(number);
            figures.statuses.push_back(number ? value->Tolerance() : int16_t{0});
        }
        if (!number || !std::isfinite(*number))
            continue;
        const double x = *number;
        ++figures.n;
        const double delta = x - figures.mean;
        figures.mean += delta / figures.n;
        figures.squares += delta * (x - figures.mean);
        figures.min = figures.n == 1 ? x : std::min(figures.min, x);
        figures.max = figures.n == 1 ? x : std::max(figures.max, x);
        figures.warnings += value->Tolerance() == kWarning ? 1 : 0;
        figures.errors += value->Tolerance() == kError ? 1 : 0;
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
        if (figures.n > 0) {
            entry.mean = figures.mean;
            entry.min = figures.min;
            entry.max = figures.max;
        }
        if (figures.n > 1)
            entry.stdev = std::sqrt(std::max(0.0, figures.squares / (figures.n - 1)));
        const bool oneSided = IsOneSidedZone(entry.key.row);
        if (figures.bounded) {
            entry.upper = figures.plusTol;
            entry.warnUpper = figures.softPlusTol;
            if (!oneSided) {
                entry.lower = figures.minusTol;
                entry.warnLower = figures.softMinusTol;
            }
        }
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
            entry.points.assign(figures.points.rbegin(), figures.points.rend());
            entry.statuses.assign(figures.statuses.rbegin(), figures.statuses.rend());
        }
        results.push_back(std::move(entry));
    }
    return results;
}

std::vector<bool> DriftPoints(const std::vector<std::optional<double>>& points, double mean)
{
    std::vector<bool> flags(points.size(), false);
    std::vector<size_t> measured;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i])
            measured.push_back(i);
    const auto side = [mean](double x) { return x > mean ? 1 : x < mean ? -1 : 0; };
    MarkRuns(measured, points, kSideRun,
             [&](double a, double b) { return side(a) != 0 && side(a) == side(b); }, flags);
    MarkRuns(measured, points, kSlopeRun, [](double a, double b) { return b > a; }, flags);
    MarkRuns(measured, points, kSlopeRun, [](double a, double b) { return b < a; }, flags);
    return flags;
}

} // namespace zel

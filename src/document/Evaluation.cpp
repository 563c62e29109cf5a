// Result evaluation of the document: refreshing values from a report,
// classifying deviations, and rolling the statuses up to icons, slides and
// the show.
#include "document/Evaluation.h"

#include "document/CodePageText.h"
#include "document/InspectionData.h"
#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

constexpr int32_t kMaxReportDecimals = 7;
constexpr int16_t kFirstZoneRow = 9;  // rows 9..13: tolerance zone from 0 up to the plus tolerance
constexpr int16_t kLastZoneRow = 13;
constexpr int16_t kMmcRow = 9;

// A report cell used in arithmetic. A cell the report does not carry is not
// a number: judging a reading against a missing tolerance would invent a status.
double CellNumber(const Variant& cell)
{
    if (cell.IsEmpty())
        throw Error(err::kTypeMismatch, "Value.UpdateReport", "Type mismatch: the report has no such cell");
    return cell.ToDouble();
}

void SetBounds(Value& value, double plusTol, double minusTol)
{
    const double fraction = value.PercentageFraction();
    value.SetPlusTol(plusTol);
    value.SetMinusTol(minusTol);
    value.SetSoftPlusTol(fraction * plusTol);
    value.SetSoftMinusTol(fraction * minusTol);
}

// Deviation of a value whose report row has both tolerances (or limits).
double TwoSidedDeviation(Value& value, InspectionData& core, int16_t row)
{
    const bool limits = core.limittolerancing();
    value.SetIsLimitTolerance(limits);
    if (!limits) {
        SetBounds(value, CellNumber(core.s(row, 2)), -CellNumber(core.s(row, 3)));
        return CellNumber(core.s(row, 4));
    }
    // Columns 2 and 3 hold the upper and lower limit: judge the actual
    // value's distance from the middle of the limits.
    const Variant actual = core.s(row, 0);
    value.SetCurrentValue(actual);
    const double upper = CellNumber(core.s(row, 2));
    const double lower = CellNumber(core.s(row, 3));
    const double half = std::fabs(lower - upper) / 2;
    SetBounds(value, half, -half);
    return CellNumber(actual) - (upper + lower) / 2;
}

// Deviation of a value in rows 9..13, whose zone runs from 0 to the plus tolerance.
double OneSidedDeviation(Value& value, InspectionData& core, int16_t row)
{
    const double plusTol = CellNumber(core.s(row, 2));
    SetBounds(value, plusTol, 0);
    const double deviation = CellNumber(core.s(row, 4));
    if (row == kMmcRow && core.MmcTolerancing())
        SetBounds(value, plusTol + core.MmcBonus(), 0);
    return deviation;
}

// The evaluation steps of one value; an error ends them with the fields
// assigned so far kept.
void Evaluate(Value& value, InspectionData& core, const RowFlags& bRows, const ColumnFlags& bCols)
{
    if (value.ValueType() != "DA")
        return;
    const int16_t row = value.Row();
    const int16_t column = value.Column();
    if (row < 0 || row >= kReportRows || column < 0 || column >= kReportColumns)
        return;
    // The actual column in the report brings in every value of a reported row.
    if (!bRows[static_cast<size_t>(row)] || (!bCols[0] && !bCols[static_cast<size_t>(column)]))
        return;

    const int32_t decimals = std::min(core.S6A(row == 1 || row == 7 ? 2 : 1), kMaxReportDecimals);
    if (decimals < 0)
        return;
    value.SetDecimalPlaces(static_cast<int16_t>(decimals));

    if (column != kDeviationColumn) {
        value.SetTolerance(status::kEmpty);
        value.SetCurrentValue(core.s(row, column));
        return;
    }
    const double deviation = IsOneSidedZone(row)
                                 ? OneSidedDeviation(value, core, row)
                                 : TwoSidedDeviation(value, core, row);
    // Classify the number as shown: the rounded deviation.
    const double shown = RoundToDecimals(deviation, decimals);
    value.SetCurrentValue(shown);
    value.SetGotTols(true);
    value.SetTolerance(ClassifyAgainstBounds(shown, BoundsOf(value)));
}

template <class Collection>
int16_t WorstOf(const Collection& members)
{
    int16_t worst = status::kEmpty;
    for (const auto& member : members)
        worst = std::max(worst, member.WorstTolerance());
    return worst;
}

template <class Collection>
bool AnyOutOfTolerance(const Collection& members)
{
    return std::any_of(members.begin(), members.end(),
                       [](const auto& member) { return member.IsOutOfTolerance(); });
}

} // namespace

std::string ReportedFeatureName(InspectionData& core)
{
    const std::string name = core.S1D();
    return detail::UpperCase(TrimSpaces(name));
}

std::optional<double> DisplayedNumber(const Value& value)
{
    const Variant& current = value.CurrentValue();
    try {
        if (current.Type() == VarType::Double || current.Type() == VarType::Single) {
            const double x = current.Type() == VarType::Double ? current.AsDouble() : current.AsSingle();
            return RoundToDecimals(x, std::clamp<int>(value.DecimalPlaces(), 0, kMaxDecimals));
        }
        return ReadDisplayNumber(value.DisplayText());
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Value

void Value::UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols)
{
    try {
        Evaluate(*this, objCore, bRows, bCols);
    } catch (const std::exception&) {
        // A value that cannot be evaluated keeps what it had; the others go on.
    }
}

bool Value::OutOfTolerance() const
{
    return m_tolerance == status::kWarning || m_tolerance == status::kError;
}

int16_t Value::WorstTolerance() const
{
    return m_tolerance;
}

std::string Value::DisplayText() const
{
    switch (m_currentValue.Type()) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        return "NULL";
    case VarType::Double:
        return FormatDecimals(m_currentValue.AsDouble(), m_decimalPlaces);
    case VarType::Single:
        return FormatDecimals(m_currentValue.AsSingle(), m_decimalPlaces);
    default:
        return m_currentValue.ToText();
    }
}

// Collections and the levels above

bool ValueCollection::IsOutOfTolerance() const
{
    return std::any_of(begin(), end(), [](const Value& value) { return value.OutOfTolerance(); });
}

int16_t ValueCollection::WorstTolerance() const
{
    return WorstOf(*this);
}

bool Icon::MatchesReport(InspectionData& objCore) const
{
    if (m_isSequenceNumber)
        return m_sequenceNumber == objCore.S6A(0);
    return ReportedFeatureName(objCore) == m_featureName;
}

void Icon::ApplyReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols)
{
    for (Value& value : m_values)
        value.UpdateReport(objCore, bRows, bCols);
    IncrementVersion();
}

bool Icon::UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols)
{
    if (!MatchesReport(objCore))
        return false;
    ApplyReport(objCore, bRows, bCols);
    return true;
}

bool Icon::IsOutOfTolerance() const
{
    return m_values.IsOutOfTolerance();
}

int16_t Icon::WorstTolerance() const
{
    return m_values.WorstTolerance();
}

bool IconCollection::IsOutOfTolerance() const
{
    return AnyOutOfTolerance(*this);
}

int16_t IconCollection::WorstTolerance() const
{
    return WorstOf(*this);
}

int32_t Slide::UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols)
{
    int32_t updated = 0;
    for (Icon& icon : m_icons)
        updated += icon.UpdateReport(objCore, bRows, bCols) ? 1 : 0;
    return updated;
}

bool Slide::IsOutOfTolerance() const
{
    return m_icons.IsOutOfTolerance();
}

int16_t Slide::WorstTolerance() const
{
    return m_icons.WorstTolerance();
}

bool SlideCollection::IsOutOfTolerance(int32_t iIndex) const
{
    int32_t position = 0;
    for (const Slide& slide : *this) {
        if (++position != iIndex && slide.IsOutOfTolerance())
            return true;
    }
    return false;
}

int16_t SlideCollection::WorstTolerance() const
{
    return WorstOf(*this);
}

int32_t SlideShow::UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols,
                                std::vector<const Icon*>* updated)
{
    return m_featureIndex.ForEachMatch(*this, objCore, [&](Icon& icon) {
        icon.ApplyReport(objCore, bRows, bCols);
        if (updated)
            updated->push_back(&icon);
    });
}

bool SlideShow::IsOutOfTolerance() const
{
    return m_slides.IsOutOfTolerance(m_currentPosition);
}

int16_t SlideShow::WorstTolerance() const
{
    return m_slides.WorstTolerance();
}

bool IsOneSidedZone(int16_t row)
{
    return row >= kFirstZoneRow && row <= kLastZoneRow;
}

} // namespace zel

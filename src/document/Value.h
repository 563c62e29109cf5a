// One value of an icon: bound to a cell (row, column) of the inspection
// report, it carries the reading shown on the slide, its tolerance status,
// the tolerance bounds it was classified with and its sample-set state.
#pragma once

#include "document/Evaluation.h"
#include "document/SampleLog.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class BinaryStream;
class InspectionData;
class BlockParser;
class Diagnostics;
class BlockWriter;

class Value {
public:
    // Provided, not defaulted: Add() would otherwise zero the whole object before
    // setting every field again, a cost loading large shows pays per member.
    Value() {}
    // A deep copy, independent of the original.
    Value(const Value&) = default;
    Value& operator=(const Value&) = delete;
    Value(Value&&) = default;
    Value& operator=(Value&&) = default;

    // Resets every field to its default.
    void Initialize();
    // Releases the sample-set log list.
    void Terminate();

    const std::string& ValueType() const { return m_valueType; }
    void SetValueType(std::string type) { m_valueType = std::move(type); }
    int16_t Row() const { return m_row; }
    void SetRow(int16_t row) { m_row = row; }
    int16_t Column() const { return m_column; }
    void SetColumn(int16_t column) { m_column = column; }
    int16_t GeometricSymbol() const { return m_geometricSymbol; }
    void SetGeometricSymbol(int16_t symbol) { m_geometricSymbol = symbol; }
    // Tolerance status: 0 empty, 1 OK, 2 warning, 3 error.
    int16_t Tolerance() const { return m_tolerance; }
    void SetTolerance(int16_t status) { m_tolerance = status; }
    const Variant& CurrentValue() const { return m_currentValue; }
    void SetCurrentValue(Variant value) { m_currentValue = std::move(value); }

    // The warning zone in percent: the stored fraction times 100, halves to
    // even (0.745 reads 74, 0.755 reads 76). Error 6 when it does not fit.
    int16_t Percentage() const;
    void SetPercentage(int16_t percent) { m_percentage = percent / 100.0; }
    // The stored fraction itself (0.8 for 80 %), as the files carry it.
    double PercentageFraction() const { return m_percentage; }
    void SetPercentageFraction(double fraction) { m_percentage = fraction; }

    bool IsLimitTolerance() const { return m_isLimitTolerance; }
    void SetIsLimitTolerance(bool limit) { m_isLimitTolerance = limit; }
    // Decimals shown and rounded to (file key FORMAT).
    int16_t DecimalPlaces() const { return m_decimalPlaces; }
    void SetDecimalPlaces(int16_t places) { m_decimalPlaces = places; }

    double PlusTol() const { return m_plusTol; }
    void SetPlusTol(double bound) { m_plusTol = bound; }
    double MinusTol() const { return m_minusTol; }
    void SetMinusTol(double bound) { m_minusTol = bound; }
    double SoftPlusTol() const { return m_softPlusTol; }
    void SetSoftPlusTol(double bound) { m_softPlusTol = bound; }
    double SoftMinusTol() const { return m_softMinusTol; }
    void SetSoftMinusTol(double bound) { m_softMinusTol = bound; }
    // The four bounds above are valid.
    bool GotTols() const { return m_gotTols; }
    void SetGotTols(bool got) { m_gotTols = got; }

    // Sample-set state of an average show.
    bool IsAverage() const { return m_isAverage; }
    void SetIsAverage(bool average) { m_isAverage = average; }
    int16_t SampleSize() const { return m_sampleSize; }
    void SetSampleSize(int16_t size) { m_sampleSize = size; }
    int16_t SummCount() const { return m_summCount; }
    void SetSummCount(int16_t count) { m_summCount = count; }
    double Summ() const { return m_summ; }
    void SetSumm(double sum) { m_summ = sum; }

    // Evaluation, defined with the result evaluation (Evaluation.cpp).
    bool OutOfTolerance() const;  // status 2 or 3
    int16_t WorstTolerance() const;
    std::string DisplayText() const;  // the value as shown on the slide
    // Refreshes the value from the report cell it is bound to and classifies
    // a deviation; an error ends the update silently, keeping the fields
    // assigned so far.
    void UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols);

    // Sample sets (SampleSet.cpp). The log lists the history records that
    // contributed, in collection order; InitializeSampleSet keeps it.
    void InitializeSampleSet(int16_t nSampleSize);
    // Adds this sample's displayed number to the average value objAvg when
    // they share row and column, this one was evaluated, objAvg still wants
    // samples and sLogFilename has not contributed to it yet.
    void CollectSampleSet(Value& objAvg, const std::string& sLogFilename) const;
    // The same steps for a record whose name the caller interned once:
    // whether the value still takes a sample from it (not full, record not
    // in the log), and taking one that passed the row, column and status test:
    // false, taking nothing, when the sample shows no number.
    bool CanCollect(detail::LogName record) const;
    bool TakeSample(const Value& sample, detail::LogName record);
    // For a caller that sums the numbers itself: the bounds of the first
    // record that has them, and the records taken, logged once all are.
    void TakeBounds(const Value& boundsSource);
    bool IsInLog(detail::LogName record) const { return m_log.Contains(record); }
    void AppendLog(detail::LogName record) { m_log.Append(record); }
    void ShareLog(std::shared_ptr<detail::SampleLog::Records> records) { m_log.Share(std::move(records)); }
    // The rounded mean of a deviation value; classified only when the sample
    // set is complete and bounds are known.
    void CalculateAverage();
    void AddLog(const std::string& sFile);
    int16_t LogCount() const;
    bool IsLogCol(const std::string& sLog) const;  // exact comparison

    // Text file: reads the block whose BLOCK line the parser has just returned.
    void LoadFromFile(BlockParser& parser, Diagnostics& diagnostics);
    void SaveToFile(BlockWriter& writer) const;
    // Binary file; version 1 records carry the four bounds.
    void LoadFromBinary(BinaryStream& stream, int16_t nFormatCtrl);
    void SaveToBinary(BinaryStream& stream) const;

private:
    void ReadKey(const std::string& key, const std::string& value, Diagnostics& diagnostics);

    std::string m_valueType = "DA";
    int16_t m_row = 2;
    int16_t m_column = 4;
    int16_t m_geometricSymbol = 1;
    int16_t m_tolerance = 0;
    Variant m_currentValue;
    double m_percentage = 0.8;
    bool m_isLimitTolerance = false;
    int16_t m_decimalPlaces = 3;
    double m_plusTol = 0;
    double m_minusTol = 0;
    double m_softPlusTol = 0;
    double m_softMinusTol = 0;
    bool m_isAverage = false;
    int16_t m_sampleSize = 0;
    int16_t m_summCount = 0;
    double m_summ = 0;
    detail::SampleLog m_log;  // history records that contributed to the average
    bool m_gotTols = false;
};

} // namespace zel

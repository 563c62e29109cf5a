// Sample sets: an average show collects the values its history records
// displayed and replaces each averaged value by their mean.
#include "document/SampleSet.h"

#include "document/Evaluation.h"
#include "document/SampleContributions.h"
#include "document/SlideShow.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace zel {

namespace detail {

namespace {
std::mutex g_logNamesMutex;
std::unordered_set<std::string> g_logNames;  // nodes never move: the pointers stay valid
}

LogName InternLogName(const std::string& name)
{
    const std::lock_guard lock(g_logNamesMutex);
    return &*g_logNames.insert(name).first;
}

LogName FindLogName(const std::string& name)
{
    const std::lock_guard lock(g_logNamesMutex);
    const auto found = g_logNames.find(name);
    return found == g_logNames.end() ? nullptr : &*found;
}

}  // namespace detail

// Value

void Value::InitializeSampleSet(int16_t nSampleSize)
{
    m_isAverage = true;
    m_summ = 0;
    m_summCount = 0;
    m_sampleSize = nSampleSize;
}

void Value::AddLog(const std::string& sFile)
{
    m_log.Append(detail::InternLogName(sFile));
}

int16_t Value::LogCount() const
{
    return static_cast<int16_t>(std::min<size_t>(m_log.Count(), std::numeric_limits<int16_t>::max()));
}

bool Value::IsLogCol(const std::string& sLog) const
{
    const detail::LogName name = detail::FindLogName(sLog);
    return name && m_log.Contains(name);
}

bool Value::CanCollect(detail::LogName record) const
{
    return m_summCount < m_sampleSize && !m_log.Contains(record);
}

bool Value::TakeSample(const Value& sample, detail::LogName record)
{
    const std::optional<double> shown = DisplayedNumber(sample);
    if (!shown)
        return false;
    m_summ += *shown;
    ++m_summCount;
    TakeBounds(sample);
    m_log.Append(record);
    return true;
}

void Value::TakeBounds(const Value& boundsSource)
{
    // The first record that carries bounds supplies them. Asking the average
    // first spares a look into the record's show once the bounds are in.
    if (!m_gotTols && boundsSource.m_gotTols) {
        m_plusTol = boundsSource.m_plusTol;
        m_minusTol = boundsSource.m_minusTol;
        m_softPlusTol = boundsSource.m_softPlusTol;
        m_softMinusTol = boundsSource.m_softMinusTol;
        m_gotTols = true;
    }
}

void Value::CollectSampleSet(Value& objAvg, const std::string& sLogFilename) const
{
    if (m_row != objAvg.m_row || m_column != objAvg.m_column || m_tolerance == status::kEmpty)
        return;
    const detail::LogName record = detail::InternLogName(sLogFilename);
    if (objAvg.CanCollect(record))
        objAvg.TakeSample(*this, record);
}

void Value::CalculateAverage()
{
    if (m_column != kDeviationColumn || m_summCount <= 0)
        return;
    try {
        const double mean = RoundToDecimals(m_summ / m_summCount, m_decimalPlaces);
        m_currentValue = mean;
        // Only a complete sample set is classified.
        m_tolerance = (m_summCount == m_sampleSize && m_gotTols) ? ClassifyAgainstBounds(mean, BoundsOf(*this))
                                                                  : status::kEmpty;
    } catch (const std::exception&) {
        // A mean that cannot be rounded leaves the value as it was.
    }
}

// Icon

void Icon::InitializeSampleSet(int16_t nSampleSize)
{
    for (Value& value : m_values)
        value.InitializeSampleSet(nSampleSize);
}

void Icon::CollectSampleSet(Icon& objAvg, const std::string& sLogFilename) const
{
    if (m_name != objAvg.m_name)
        return;
    for (Value& average : objAvg.m_values)
        for (const Value& sample : m_values)
            sample.CollectSampleSet(average, sLogFilename);
}

void Icon::CalculateAverage()
{
    for (Value& value : m_values)
        value.CalculateAverage();
}

// Slide

void Slide::InitializeSampleSet(int16_t nSampleSize)
{
    for (Icon& icon : m_icons)
        icon.InitializeSampleSet(nSampleSize);
}

void Slide::CollectSampleSet(Slide& objAvg, const std::string& sLogFilename) const
{
    for (Icon& average : objAvg.m_icons)
        for (const Icon& sample : m_icons)
            sample.CollectSampleSet(average, sLogFilename);
}

void Slide::CalculateAverage()
{
    for (Icon& icon : m_icons)
        icon.CalculateAverage();
}

// SlideShow

void SlideShow::InitializeSampleSet(int16_t nSampleSize)
{
    for (Slide& slide : m_slides)
        slide.InitializeSampleSet(nSampleSize);
}

// Every slide of the average show meets every slide of the sample, every icon
// every icon of the same Name, every value every value: for one average value
// that is the sample's values of the same icon Name, row and column in show
// order, of which the first that can contribute does (the record is then in
// its log). The sample's contributions find those directly.
void SlideShow::CollectSampleSet(SlideShow& objAvg, const std::string& sLogFilename) const
{
    SampleKeyTable keys;
    const SampleContributions sample(*this, keys);
    CollectSampleSets(objAvg, {{&sample, sLogFilename}});
}

void SlideShow::CalculateAverage()
{
    for (Slide& slide : m_slides)
        slide.CalculateAverage();
}

void AverageSnapshots(SlideShow& average, int16_t nSampleSize, const std::vector<std::string>& files,
                      Diagnostics& diagnostics)
{
    if (files.empty())
        return;
    average.LoadFromFile(files.front(), diagnostics);
    average.InitializeSampleSet(nSampleSize);
    // One key table for all: the records of a folder share their shape.
    SampleKeyTable keys;
    for (const std::string& file : files) {
        SlideShow sample;
        sample.Initialize();
        sample.LoadFromFile(file, diagnostics);
        const SampleContributions contributions(sample, keys);
        CollectSampleSets(average, {{&contributions, file}});
    }
    average.CalculateAverage();
}

} // namespace zel

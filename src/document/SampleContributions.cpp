#include "document/SampleContributions.h"

#include "document/Evaluation.h"
#include "document/LogName.h"
#include "document/SlideShow.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace zel {

// SampleKeyTable

uint64_t SampleKeyTable::CellKey(int32_t nameId, int16_t row, int16_t column)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(nameId)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(row)) << 16) | static_cast<uint16_t>(column);
}

int32_t SampleKeyTable::InternName(std::string_view iconName)
{
    auto name = m_nameIds.find(iconName);
    if (name == m_nameIds.end())
        name = m_nameIds.emplace(std::string(iconName), static_cast<int32_t>(m_nameIds.size())).first;
    return name->second;
}

int32_t SampleKeyTable::FindName(std::string_view iconName) const
{
    const auto name = m_nameIds.find(iconName);
    return name == m_nameIds.end() ? kNoKey : name->second;
}

int32_t SampleKeyTable::Intern(int32_t nameId, int16_t row, int16_t column)
{
    return m_keyIds.try_emplace(CellKey(nameId, row, column), static_cast<int32_t>(m_keyIds.size())).first->second;
}

int32_t SampleKeyTable::Find(int32_t nameId, int16_t row, int16_t column) const
{
    if (nameId == kNoKey)
        return kNoKey;
    const auto key = m_keyIds.find(CellKey(nameId, row, column));
    return key == m_keyIds.end() ? kNoKey : key->second;
}

namespace {

uint32_t Cell(const Value& value)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(value.Row())) << 16) | static_cast<uint16_t>(value.Column());
}

} // namespace

bool SampleKeyTable::HasLastShape(const SlideShow& show) const
{
    auto icon = m_lastShape.icons.begin();
    auto cell = m_lastShape.cells.begin();
    for (const Slide& slide : show.Slides())
        for (const Icon& sample : slide.Icons()) {
            if (icon == m_lastShape.icons.end() || sample.Values().Count() != icon->values || sample.Name() != icon->name)
                return false;
            ++icon;
            for (const Value& value : sample.Values())
                if (Cell(value) != *cell++)
                    return false;
        }
    return icon == m_lastShape.icons.end();
}

std::vector<int32_t> SampleKeyTable::InternKeys(const SlideShow& show)
{
    if (HasLastShape(show))
        return m_lastShape.keys;
    Shape shape;
    for (const Slide& slide : show.Slides())
        for (const Icon& icon : slide.Icons()) {
            shape.icons.push_back({icon.Name(), icon.Values().Count()});
            const int32_t nameId = InternName(icon.Name());
            for (const Value& value : icon.Values()) {
                shape.cells.push_back(Cell(value));
                shape.keys.push_back(Intern(nameId, value.Row(), value.Column()));
            }
        }
    m_lastShape = std::move(shape);
    return m_lastShape.keys;
}

std::vector<int32_t> SampleKeyTable::FindKeys(const SlideShow& show) const
{
    if (HasLastShape(show))
        return m_lastShape.keys;
    std::vector<int32_t> keys;
    for (const Slide& slide : show.Slides())
        for (const Icon& icon : slide.Icons()) {
            const int32_t nameId = FindName(icon.Name());
            for (const Value& value : icon.Values())
                keys.push_back(Find(nameId, value.Row(), value.Column()));
        }
    return keys;
}

// SampleContributions

// An average value walks the sample's values of its key in show order and
// takes the first evaluated one that shows a number; nothing about the
// average value changes which one that is, so it is found once here.
SampleContributions::SampleContributions(const SlideShow& sample, SampleKeyTable& keys) : m_keys(&keys)
{
    const std::vector<int32_t> keyOf = keys.InternKeys(sample);
    m_present.resize((keys.Size() + 63) / 64);
    m_shown.resize(keys.Size());
    m_sources.resize(keys.Size());
    auto key = keyOf.begin();
    for (const Slide& slide : sample.Slides())
        for (const Icon& icon : slide.Icons())
            for (const Value& value : icon.Values()) {
                const auto index = static_cast<size_t>(*key++);
                if (value.Tolerance() == status::kEmpty)  // not evaluated in that run
                    continue;
                if (m_sources[index])
                    continue;  // an earlier value of the key contributes
                if (const std::optional<double> shown = DisplayedNumber(value)) {
                    m_present[index / 64] |= uint64_t{1} << (index % 64);
                    m_shown[index] = *shown;
                    m_sources[index] = &value;
                }
            }
}

namespace {

// An average value while records are taken: what changes, side by side with
// the others of its block, written back to the value once at the end.
struct Target {
    Target(Value& average, int32_t keyId)
        : value(&average), sum(average.Summ()), key(keyId), count(average.SummCount()),
          sampleSize(average.SampleSize()), searchLog(average.LogCount() > 0), hasBounds(average.GotTols())
    {
    }
    // The sum grows in the order the records are taken, as it would in the value.
    void Take(const SampleContributions& sample)
    {
        sum += sample.Shown(key);
        ++count;
        if (!hasBounds && sample.BoundsSource(key).GotTols()) {
            boundsSource = &sample.BoundsSource(key);
            hasBounds = true;
        }
    }
    void Finish() const
    {
        value->SetSumm(sum);
        value->SetSummCount(count);
        if (boundsSource)
            value->TakeBounds(*boundsSource);
    }

    Value* value;
    double sum;
    int32_t key;
    int16_t count;
    int16_t sampleSize;
    bool searchLog;  // the log held records before the records at hand
    bool hasBounds;
    const Value* boundsSource = nullptr;  // the first record with bounds, for a value that had none
};

// The records of one collection, taken by the average's values a block of
// neighbouring values at a time: each record's contributions are then read
// in one sweep per block instead of all records at once per value, which
// memory cannot serve as fast. Every value still meets the records in the
// order given.
class BlockCollection {
public:
    static constexpr size_t kBlock = 256;

    BlockCollection(std::vector<const SampleContributions*> samples, std::vector<detail::LogName> records)
        : m_samples(std::move(samples)), m_records(std::move(records)),
          m_everyRecord(std::make_shared<detail::SampleLog::Records>(m_records))
    {
        // Only a record whose name came earlier in the list can already be
        // in the log of a value whose log was empty at the start.
        for (size_t i = 0; i < m_records.size(); ++i)
            m_repeated.push_back(std::find(m_records.begin(), m_records.begin() + static_cast<ptrdiff_t>(i),
                                           m_records[i]) != m_records.begin() + static_cast<ptrdiff_t>(i));
    }

    void Collect(std::span<Target> block)
    {
        const size_t n = m_records.size();
        m_taken.assign(block.size() * n, 0);
        for (size_t i = 0; i < n; ++i)
            for (size_t t = 0; t < block.size(); ++t)
                if (CanTake(block[t], i, &m_taken[t * n])) {
                    block[t].Take(*m_samples[i]);
                    m_taken[t * n + i] = 1;
                }
        for (size_t t = 0; t < block.size(); ++t) {
            block[t].Finish();
            Log(block[t], &m_taken[t * n]);
        }
    }

private:
    bool CanTake(const Target& target, size_t i, const uint8_t* took) const
    {
        if (target.count >= target.sampleSize || !m_samples[i]->Contributes(target.key))
            return false;
        if (target.searchLog && target.value->IsInLog(m_records[i]))
            return false;
        if (m_repeated[i])
            for (size_t j = 0; j < i; ++j)
                if (took[j] && m_records[j] == m_records[i])
                    return false;
        return true;
    }

    // Values that took every record share one log of them.
    void Log(const Target& target, const uint8_t* took) const
    {
        const size_t n = m_records.size();
        if (!target.searchLog && std::all_of(took, took + n, [](uint8_t taken) { return taken != 0; })) {
            target.value->ShareLog(m_everyRecord);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            if (took[i])
                target.value->AppendLog(m_records[i]);
    }

    std::vector<const SampleContributions*> m_samples;
    std::vector<detail::LogName> m_records;
    std::shared_ptr<detail::SampleLog::Records> m_everyRecord;
    std::vector<bool> m_repeated;
    std::vector<uint8_t> m_taken;  // per value of the block, per record
};

} // namespace

// Average values collect independently of one another, so each takes all
// its records in one go, in the order given, as the record-by-record
// collection would.
void CollectSampleSets(SlideShow& average,
                       const std::vector<std::pair<const SampleContributions*, std::string>>& samplesWithLogNames)
{
    if (samplesWithLogNames.empty())
        return;
    const SampleKeyTable& keys = samplesWithLogNames.front().first->Keys();
    std::vector<const SampleContributions*> samples;
    std::vector<detail::LogName> records;
    for (const auto& [sample, logName] : samplesWithLogNames) {
        if (!sample || &sample->Keys() != &keys)
            throw std::invalid_argument("CollectSampleSets: the samples do not share one key table");
        samples.push_back(sample);
        records.push_back(detail::InternLogName(logName));
    }
    const std::vector<int32_t> keyOf = keys.FindKeys(average);
    std::vector<Target> targets;
    auto key = keyOf.begin();
    for (Slide& slide : average.Slides())
        for (Icon& icon : slide.Icons())
            for (Value& value : icon.Values()) {
                if (*key != SampleKeyTable::kNoKey)
                    targets.emplace_back(value, *key);
                ++key;
            }
    BlockCollection collection(std::move(samples), std::move(records));
    for (size_t first = 0; first < targets.size(); first += BlockCollection::kBlock)
        collection.Collect(std::span(targets).subspan(first, std::min(BlockCollection::kBlock, targets.size() - first)));
}

} // namespace zel

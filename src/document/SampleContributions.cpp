#include "document/SampleContributions.h"

#include "document/Evaluation.h"
#include "document/LogName.h"
#include "document/SlideShow.h"

#include <algorithm>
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

// SampleContributions

// An average value walks the sample's values of its key in show order and
// takes the first evaluated one that shows a number; nothing about the
// average value changes which one that is, so it is found once here.
SampleContributions::SampleContributions(const SlideShow& sample, SampleKeyTable& keys) : m_keys(&keys)
{
    for (const Slide& slide : sample.Slides())
        for (const Icon& icon : slide.Icons()) {
            const int32_t nameId = keys.InternName(icon.Name());
            for (const Value& value : icon.Values()) {
                if (value.Tolerance() == status::kEmpty)  // not evaluated in that run
                    continue;
                const auto key = static_cast<size_t>(keys.Intern(nameId, value.Row(), value.Column()));
                if (key >= m_byKey.size())
                    m_byKey.resize(keys.Size());
                if (m_byKey[key].boundsSource)
                    continue;  // an earlier value of the key contributes
                if (const std::optional<double> shown = DisplayedNumber(value))
                    m_byKey[key] = {*shown, &value};
            }
        }
}

const SampleContributions::Contribution* SampleContributions::Find(int32_t key) const
{
    if (key < 0 || static_cast<size_t>(key) >= m_byKey.size())
        return nullptr;
    const Contribution& contribution = m_byKey[static_cast<size_t>(key)];
    return contribution.boundsSource ? &contribution : nullptr;
}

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
    // Whether a record's name came earlier in the list: only then can a value
    // whose log was empty at the start already hold it, so only then is its
    // log searched.
    std::vector<bool> repeated;
    for (const auto& [sample, logName] : samplesWithLogNames) {
        if (!sample || &sample->Keys() != &keys)
            throw std::invalid_argument("CollectSampleSets: the samples do not share one key table");
        samples.push_back(sample);
        const detail::LogName record = detail::InternLogName(logName);
        repeated.push_back(std::find(records.begin(), records.end(), record) != records.end());
        records.push_back(record);
    }
    for (Slide& slide : average.Slides())
        for (Icon& icon : slide.Icons()) {
            const int32_t nameId = keys.FindName(icon.Name());
            for (Value& value : icon.Values()) {
                const int32_t key = keys.Find(nameId, value.Row(), value.Column());
                if (key == SampleKeyTable::kNoKey)
                    continue;
                const bool searchLog = value.LogCount() > 0;
                for (size_t i = 0; i < samples.size() && value.HasRoomForSample(); ++i) {
                    const auto* contribution = samples[i]->Find(key);
                    if (!contribution)
                        continue;
                    if ((searchLog || repeated[i]) && !value.CanCollect(records[i]))
                        continue;
                    value.TakeShownSample(contribution->shown, *contribution->boundsSource, records[i]);
                }
            }
        }
}

} // namespace zel

// What one history record's show contributes to an average, worked out once
// per show: for every key an average value pairs on (icon Name, row,
// column), the number its first evaluated value with a displayed number
// shows, and that value's bounds. Averaging many records then costs an array
// look-up per record and average value instead of a walk through each show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zel {

class SlideShow;
class Value;

// The keys (icon Name, row, column) of the shows averaged together, each
// given a small dense id. Names compare exactly, as the pairing does.
class SampleKeyTable {
public:
    static constexpr int32_t kNoKey = -1;

    size_t Size() const { return m_keyIds.size(); }
    // The key of every value of `show`, in show order, added when new.
    std::vector<int32_t> InternKeys(const SlideShow& show);
    // The same without adding: kNoKey where no show interned the key.
    std::vector<int32_t> FindKeys(const SlideShow& show) const;

private:
    // The id of an icon name, added when new; every value of an icon shares it.
    int32_t InternName(std::string_view iconName);
    // kNoKey when no show interned the name.
    int32_t FindName(std::string_view iconName) const;
    // The id of the key of a value of the named icon, added when new.
    int32_t Intern(int32_t nameId, int16_t row, int16_t column);
    // kNoKey when no show interned the key.
    int32_t Find(int32_t nameId, int16_t row, int16_t column) const;

    // The shows of one history folder mostly share one shape: the icon names
    // and value cells of the show interned last, and their keys, are then
    // compared instead of looked up.
    struct IconShape {
        std::string name;
        int32_t values = 0;
    };
    struct Shape {
        std::vector<IconShape> icons;
        std::vector<uint32_t> cells;  // row and column of every value
        std::vector<int32_t> keys;
    };
    bool HasLastShape(const SlideShow& show) const;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    static uint64_t CellKey(int32_t nameId, int16_t row, int16_t column);

    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> m_nameIds;
    std::unordered_map<uint64_t, int32_t> m_keyIds;  // CellKey to key id
    Shape m_lastShape;
};

class SampleContributions {
public:
    // Interns the keys of `sample` in `keys`. Keeps pointers into `sample`,
    // which must outlive this object and stay unchanged.
    SampleContributions(const SlideShow& sample, SampleKeyTable& keys);

    // Whether the show contributes to the key, the number it shows there and
    // the value that shows it, whose bounds come with the number.
    bool Contributes(int32_t key) const
    {
        const auto index = static_cast<size_t>(key);
        return key >= 0 && index < m_shown.size() && (m_present[index / 64] >> (index % 64) & 1) != 0;
    }
    double Shown(int32_t key) const { return m_shown[static_cast<size_t>(key)]; }
    const Value& BoundsSource(int32_t key) const { return *m_sources[static_cast<size_t>(key)]; }
    const SampleKeyTable& Keys() const { return *m_keys; }

private:
    const SampleKeyTable* m_keys;
    // Indexed by key id, side by side: averaging reads the presence bits and
    // the numbers of every record, the sources only until a value has bounds.
    std::vector<uint64_t> m_present;
    std::vector<double> m_shown;
    std::vector<const Value*> m_sources;
};

// Lets every record contribute, under its log name, to the average show
// initialized for sample sets, exactly as one SlideShow::CollectSampleSet per
// record in the order given would. Every contribution must have been worked
// out with the same key table; otherwise throws std::invalid_argument and
// leaves `average` unchanged.
void CollectSampleSets(SlideShow& average,
                       const std::vector<std::pair<const SampleContributions*, std::string>>& samplesWithLogNames);

} // namespace zel

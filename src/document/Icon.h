// An icon on a slide: bound to one measured feature (by name or by sequence
// number), placed in thousandths of the slide area, linked to a point of the
// picture by a leader line, and owning the values it shows.
#pragma once

#include "document/BindingClock.h"
#include "document/ValueCollection.h"

#include <cstdint>
#include <string>

namespace zel {

class Icon {
public:
    // Signed form of the system colour "button face" (0x8000000F).
    static constexpr int32_t kButtonFaceColor = -2147483633;

    // Provided, not defaulted: Add() would otherwise zero the whole object before
    // setting every field again, a cost loading large shows pays per member.
    Icon() {}
    // A deep copy, independent of the original.
    Icon(const Icon&) = default;
    Icon& operator=(const Icon&) = delete;
    Icon(Icon&&) = default;
    Icon& operator=(Icon&&) = default;

    // Resets every field to its default and empties the values.
    void Initialize();
    // Releases the values.
    void Terminate();

    // Puts the icon into the show that clock counts binding changes for.
    void AttachBinding(detail::BindingClock* clock) { m_binding.Attach(clock); }

    ValueCollection& Values() { return m_values; }
    const ValueCollection& Values() const { return m_values; }

    // The text shown in the icon's title.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Binding: assigning one of the two rebinds the icon, renames it
    // ("Hole 1", or "#12") and raises Version.
    bool IsSequenceNumber() const { return m_isSequenceNumber; }
    int32_t SequenceNumber() const { return m_sequenceNumber; }
    void SetSequenceNumber(int32_t number);
    const std::string& FeatureName() const { return m_featureName; }  // always upper case
    void SetFeatureName(const std::string& name);

    // Positions in thousandths; the setters clamp to 0..1000.
    int32_t Left() const { return m_left; }
    void SetLeft(int32_t left);
    int32_t Top() const { return m_top; }
    void SetTop(int32_t top);
    bool DrawLeader() const { return m_drawLeader; }
    void SetDrawLeader(bool draw) { m_drawLeader = draw; }
    int32_t LeaderX() const { return m_leaderX; }
    void SetLeaderX(int32_t x);
    int32_t LeaderY() const { return m_leaderY; }
    void SetLeaderY(int32_t y);
    // Where the leader bends, in percent of its length; clamped to 0..100.
    int16_t LeaderBendPoint() const { return m_leaderBendPoint; }
    void SetLeaderBendPoint(int16_t percent);
    bool IsLeaderVertical() const { return m_isLeaderVertical; }
    void SetIsLeaderVertical(bool vertical) { m_isLeaderVertical = vertical; }

    // Change counter: views repaint when it changes. It only grows.
    int32_t Version() const { return m_version; }
    void IncrementVersion() { ++m_version; }

    // Width of a value field in characters; clamped to 3..15.
    int16_t DisplayDigits() const { return m_displayDigits; }
    void SetDisplayDigits(int16_t digits);
    const std::string& FontName() const { return m_fontName; }
    void SetFontName(std::string name) { m_fontName = std::move(name); }
    // Points; clamped to 8..24.
    int16_t FontSize() const { return m_fontSize; }
    void SetFontSize(int16_t size);
    bool FontBold() const { return m_fontBold; }
    void SetFontBold(bool bold) { m_fontBold = bold; }
    int32_t FontColor() const { return m_fontColor; }
    void SetFontColor(int32_t color) { m_fontColor = color; }
    int32_t NameColor() const { return m_nameColor; }
    void SetNameColor(int32_t color) { m_nameColor = color; }
    int32_t LeaderColor() const { return m_leaderColor; }
    void SetLeaderColor(int32_t color) { m_leaderColor = color; }

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp).
    bool IsOutOfTolerance() const;
    int16_t WorstTolerance() const;
    // Whether the reported feature is the one this icon is bound to; throws
    // what the component throws.
    bool MatchesReport(InspectionData& objCore) const;
    // Refreshes every value from the report and raises Version; the caller
    // has matched the icon.
    void ApplyReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols);
    // Both of the above; false (and nothing changed) when the icon does not match.
    bool UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols);

    // Sample sets (SampleSet.cpp): values pair only between icons of the same Name.
    void InitializeSampleSet(int16_t nSampleSize);
    void CollectSampleSet(Icon& objAvg, const std::string& sLogFilename) const;
    void CalculateAverage();

    // Text file: reads the block whose BLOCK line the parser has just returned;
    // Version rises by one when the block has ended.
    void LoadFromFile(BlockParser& parser, Diagnostics& diagnostics);
    void SaveToFile(BlockWriter& writer) const;
    void LoadFromBinary(BinaryStream& stream, int16_t nFormatControl);
    void SaveToBinary(BinaryStream& stream) const;

private:
    void ReadKey(const std::string& key, const std::string& value, Diagnostics& diagnostics);

    ValueCollection m_values;
    std::string m_name = "NEWICON";
    bool m_isSequenceNumber = false;
    int32_t m_sequenceNumber = 0;
    std::string m_featureName = "NEWICON";
    int32_t m_left = 100;
    int32_t m_top = 100;
    bool m_drawLeader = true;
    int32_t m_leaderX = 500;
    int32_t m_leaderY = 500;
    int16_t m_leaderBendPoint = 60;
    bool m_isLeaderVertical = false;
    int32_t m_version = 0;
    int16_t m_displayDigits = 6;
    std::string m_fontName = "Courier New";
    int16_t m_fontSize = 12;
    bool m_fontBold = true;
    int32_t m_fontColor = 0;
    int32_t m_nameColor = kButtonFaceColor;
    int32_t m_leaderColor = 0;
    detail::BindingLink m_binding;  // see FeatureIndex
};

} // namespace zel

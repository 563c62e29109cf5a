// One slide of a show: a background picture placed in the slide area and
// the icons drawn on it.
#pragma once

#include "document/IconCollection.h"

#include <cstdint>
#include <string>

namespace zel {

class Slide {
public:
    // Red 196, green 196, blue 196.
    static constexpr int32_t kDefaultBackColor = 12895428;

    // The picture rectangle in percent of the slide area.
    struct PicturePosition {
        int16_t left = 10;
        int16_t top = 10;
        int16_t width = 80;
        int16_t height = 80;
        bool operator==(const PicturePosition&) const = default;
    };

    // Provided, not defaulted: Add() would otherwise zero the whole object before
    // setting every field again, a cost loading large shows pays per member.
    Slide() {}
    // A deep copy, independent of the original.
    Slide(const Slide&) = default;
    Slide& operator=(const Slide&) = delete;
    Slide(Slide&&) = default;
    Slide& operator=(Slide&&) = default;

    // Resets every field to its default and empties the icons.
    void Initialize();
    // Releases the icons.
    void Terminate();

    // Puts the slide's icons into the show that clock counts binding changes for.
    void AttachBinding(detail::BindingClock* clock) { m_icons.AttachBinding(clock); }

    IconCollection& Icons() { return m_icons; }
    const IconCollection& Icons() const { return m_icons; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Stored and saved; navigation does not consult it.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Full path of the background picture.
    const std::string& PictureFile() const { return m_pictureFile; }
    void SetPictureFile(std::string path) { m_pictureFile = std::move(path); }
    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t color) { m_backColor = color; }
    // No clamping: the view decides what an odd rectangle means.
    void SetPicturePosition(int16_t l, int16_t t, int16_t w, int16_t h) { m_picture = {l, t, w, h}; }
    void GetPicturePosition(int16_t& l, int16_t& t, int16_t& w, int16_t& h) const;
    PicturePosition GetPicturePosition() const { return m_picture; }
    // 0 = use the show's help topic.
    int16_t HelpTopic() const { return m_helpTopic; }
    void SetHelpTopic(int16_t topic) { m_helpTopic = topic; }

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp).
    bool IsOutOfTolerance() const;
    int16_t WorstTolerance() const;
    // Every icon in order; returns how many matched the reported feature.
    int32_t UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols);

    // Sample sets (SampleSet.cpp): every icon of objAvg meets every icon here.
    void InitializeSampleSet(int16_t nSampleSize);
    void CollectSampleSet(Slide& objAvg, const std::string& sLogFilename) const;
    void CalculateAverage();

    void LoadFromFile(BlockParser& parser, Diagnostics& diagnostics);
    void SaveToFile(BlockWriter& writer) const;
    void LoadFromBinary(BinaryStream& stream, int16_t nFormatControl);
    void SaveToBinary(BinaryStream& stream) const;

private:
    void ReadKey(const std::string& key, const std::string& value, Diagnostics& diagnostics);

    IconCollection m_icons;
    std::string m_name;
    bool m_enabled = true;
    std::string m_pictureFile;
    int32_t m_backColor = kDefaultBackColor;
    PicturePosition m_picture;
    int16_t m_helpTopic = 0;
};

} // namespace zel

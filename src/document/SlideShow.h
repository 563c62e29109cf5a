// The slide-show document: the tree the monitor displays and evaluates. It
// owns its slides, knows the active slide and moves between slides, and is
// loaded from and saved to the block text file or the binary file.
#pragma once

#include "document/FeatureIndex.h"
#include "document/SlideCollection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zel {

class Diagnostics;

class SlideShow {
public:
    SlideShow() = default;
    // A deep copy, independent of the original.
    SlideShow(const SlideShow&) = default;
    SlideShow& operator=(const SlideShow&) = delete;
    SlideShow(SlideShow&&) = default;
    SlideShow& operator=(SlideShow&&) = default;

    // Resets every field to its default and empties the slides; returns true.
    bool Initialize();
    // Releases the slides.
    void Terminate();

    SlideCollection& Slides() { return m_slides; }
    const SlideCollection& Slides() const { return m_slides; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& HelpFile() const { return m_helpFile; }
    void SetHelpFile(std::string file) { m_helpFile = std::move(file); }
    int16_t HelpTopic() const { return m_helpTopic; }
    void SetHelpTopic(int16_t topic) { m_helpTopic = topic; }
    const std::string& Customer() const { return m_customer; }
    void SetCustomer(std::string customer) { m_customer = std::move(customer); }
    const std::string& Description() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }

    // Position of the active slide, 0 before the first MoveNext.
    int16_t CurrentPosition() const { return m_currentPosition; }
    // True after a binary load or save, false after a text load or save.
    bool Binary() const { return m_binary; }
    // What the last binary load found: the header text ("" for version 0) and the version.
    const std::string& VersionHeader() const { return m_versionHeader; }
    int16_t FormatVersion() const { return m_formatVersion; }

    // Navigation. MoveNext and MovePrevious stop at the ends.
    void MoveNext();
    void MovePrevious();
    // The next slide after the active one, wrapping round, that is out of
    // tolerance; the active slide itself is never chosen. Stays put when none is.
    void MoveNextOutOfTol() { MoveNextWhere([](const Slide& slide) { return slide.IsOutOfTolerance(); }); }
    // The same search with any test; the slides are tried in the order above.
    void MoveNextWhere(const std::function<bool(const Slide&)>& matches);
    // The slide at CurrentPosition; error 9 while no slide is active.
    Slide& ActiveSlide() { return m_slides.Item(m_currentPosition); }
    const Slide& ActiveSlide() const { return m_slides.Item(m_currentPosition); }
    bool IsFirstSlide() const;
    // Also true for an empty show.
    bool IsLastSlide() const;

    bool HelpAvailable() const { return !m_helpFile.empty(); }
    // The active slide's topic, else the show's, else 3.
    int16_t ActiveHelpTopic() const;

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp):
    // some slide other than the active one is out of tolerance.
    bool IsOutOfTolerance() const;
    int16_t WorstTolerance() const;
    // Refreshes every icon bound to the reported feature, on every slide, in
    // show order, and returns how many there were; with updated, appends
    // each of them there. An error of the feature match (S1D, S6A(0)) reaches
    // the caller.
    int32_t UpdateReport(InspectionData& objCore, const RowFlags& bRows, const ColumnFlags& bCols,
                         std::vector<const Icon*>* updated = nullptr);

    // Sample sets (SampleSet.cpp), called on a record's show with the average
    // show as objAvg: each average value takes the first sample of the same
    // icon Name, row and column that can contribute.
    void InitializeSampleSet(int16_t nSampleSize);
    void CollectSampleSet(SlideShow& objAvg, const std::string& sLogFilename) const;
    void CalculateAverage();

    // Loads a text or binary slide-show file (told apart by the binary magic)
    // into this initialized, empty show. Throws zel::Error: the file system's
    // error (also reported to diagnostics as a file error), 5000 for a line
    // the block reader cannot read, 1001 for the block structure, 6/13 for a
    // key value that does not convert, 62 for a binary file that ends early.
    // Unknown keys are reported to diagnostics as warnings and skipped.
    void LoadFromFile(const std::string& sFile, Diagnostics& diagnostics);
    // The same from bytes already read; sFile only names them in messages.
    void LoadFromBytes(std::string bytes, const std::string& sFile, Diagnostics& diagnostics);

    // Write the text or binary file, replacing the old one atomically. On
    // failure a file error naming the error and the file is reported to
    // diagnostics, the old file stays and false is returned; nothing is thrown.
    bool SaveToFile(const std::string& sFile, Diagnostics& diagnostics);
    bool SaveToBinary(const std::string& sFile, Diagnostics& diagnostics);

    // The exact bytes SaveToFile and SaveToBinary write. Throw zel::Error
    // when a text does not fit the binary form.
    std::string ToText() const;
    std::string ToBinary() const;

    // The show's records after the magic, as a binary load reads them.
    void LoadFromBinary(BinaryStream& stream);
    void SaveToBinary(BinaryStream& stream) const;

private:
    void LoadText(BlockParser& parser, Diagnostics& diagnostics);
    void ReadKey(const std::string& key, const std::string& value, Diagnostics& diagnostics);

    SlideCollection m_slides;
    std::string m_name;
    std::string m_helpFile;
    int16_t m_helpTopic = 0;
    std::string m_customer;
    std::string m_description;
    int16_t m_currentPosition = 0;
    bool m_binary = false;
    std::string m_versionHeader;
    int16_t m_formatVersion = 0;
    FeatureIndex m_featureIndex;  // finds the icons a report reaches
};

} // namespace zel

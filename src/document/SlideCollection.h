// The slides of a show, in presentation order (1-based, owning).
#pragma once

#include "document/Collection.h"
#include "document/Slide.h"

#include <optional>

namespace zel {

class SlideCollection : public detail::OwningCollection<Slide> {
public:
    SlideCollection() : OwningCollection("SlideCollection") {}

    // A new slide named by resource string 30127, placed after position
    // vInsertAfter when given (error 9 outside 1..Count), else appended.
    Slide& Add(std::optional<int32_t> vInsertAfter = std::nullopt);

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp):
    // some slide other than the one at iIndex is out of tolerance.
    bool IsOutOfTolerance(int32_t iIndex) const;
    int16_t WorstTolerance() const;

    // Creates a slide, lets it read its block and appends it.
    void AddFromFile(BlockParser& parser, Diagnostics& diagnostics);
    // Reads the Long count and that many slide records.
    void AddFromBinary(BinaryStream& stream, int16_t nFormatControl);
    void SaveToBinary(BinaryStream& stream) const;
};

} // namespace zel

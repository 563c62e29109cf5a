// The icons of one slide, in drawing order (1-based, owning).
#pragma once

#include "document/Collection.h"
#include "document/Icon.h"

namespace zel {

class IconCollection : public detail::OwningCollection<Icon> {
public:
    IconCollection() : OwningCollection("IconCollection") {}

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp).
    bool IsOutOfTolerance() const;
    int16_t WorstTolerance() const;

    // Creates an icon, lets it read its block and appends it.
    void AddFromFile(BlockParser& parser, Diagnostics& diagnostics);
    // Reads the Long count and that many icon records.
    void AddFromBinary(BinaryStream& stream, int16_t nFormatControl);
    void SaveToBinary(BinaryStream& stream) const;
};

} // namespace zel

// The values of one icon, in display order (1-based, owning).
#pragma once

#include "document/Collection.h"
#include "document/Value.h"

namespace zel {

class ValueCollection : public detail::OwningCollection<Value, detail::Layout::Contiguous> {
public:
    ValueCollection() : OwningCollection("ValueCollection") {}

    // Evaluation roll-up, defined with the result evaluation (Evaluation.cpp).
    bool IsOutOfTolerance() const;
    int16_t WorstTolerance() const;

    // Creates a value, lets it read its block and appends it.
    void AddFromFile(BlockParser& parser, Diagnostics& diagnostics);
    // Reads the Long count and that many value records.
    void AddFromBinary(BinaryStream& stream, int16_t nFormatControl);
    void SaveToBinary(BinaryStream& stream) const;
};

} // namespace zel

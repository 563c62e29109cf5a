// The slides of a show, in presentation order (1-based, owning).
#pragma once

#include "document/Collection.h"
#include "document/Slide.h"

#include <memory>
#include <optional>

namespace zel {

class SlideCollection : public detail::OwningCollection<Slide> {
public:
    // The slides of a show own the clock that counts the show's binding
    // changes; a copy counts its own, a move takes the clock along.
    SlideCollection();
    SlideCollection(const SlideCollection& other);
    SlideCollection(SlideCollection&& other);
    SlideCollection& operator=(SlideCollection&& other) noexcept;
    ~SlideCollection();

    // Changes so far that may have rebound an icon of the show.
    uint64_t BindingTicks() const { return m_clock->ticks; }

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

private:
    std::unique_ptr<detail::BindingClock> m_clock;
};

} // namespace zel

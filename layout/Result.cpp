/*
 * Result's move operations and its two lookups. Each lookup is a linear scan that hands back a
 * pointer into the Result's own vectors, so the pointer stays valid only while those vectors are
 * left unchanged.
 */
#include "layout/Result.h"

#include <utility>

namespace qm::layout
{
// std::exchange resets each source member, so the moved-from Result reads as 0 by 0 with no cells,
// not merely as unspecified.
Result::Result (Result&& other) noexcept
    : width (std::exchange (other.width, 0)),
      height (std::exchange (other.height, 0)),
      sections (std::exchange (other.sections, {})),
      cells (std::exchange (other.cells, {})),
      warnings (std::exchange (other.warnings, {})),
      columnHeaders (std::exchange (other.columnHeaders, {})),
      labels (std::exchange (other.labels, {}))
{
}

Result& Result::operator= (Result&& other) noexcept
{
    // Without this guard, a self-move would exchange members with themselves and leave the Result
    // empty.
    if (this != &other)
    {
        width = std::exchange (other.width, 0);
        height = std::exchange (other.height, 0);
        sections = std::exchange (other.sections, {});
        cells = std::exchange (other.cells, {});
        warnings = std::exchange (other.warnings, {});
        columnHeaders = std::exchange (other.columnHeaders, {});
        labels = std::exchange (other.labels, {});
    }
    return *this;
}

// The first match wins when ids repeat; an id that is not present gives null.
const LayoutCell* Result::findCell (const juce::String& id) const
{
    for (const auto& cell : cells)
        if (cell.id == id)
            return &cell;
    return nullptr;
}

const LayoutSection* Result::findSection (const juce::String& id) const
{
    for (const auto& section : sections)
        if (section.id == id)
            return &section;
    return nullptr;
}
} // namespace qm::layout

/*
 * Picks a section colour from six palette entries, wrapping any index, negative ones included,
 * into 0..5.
 */
#include "kit/Palette.h"

namespace qm
{
juce::Colour sectionColour (int index)
{
    static constexpr std::array<int, 6> sectionEntries { 48, 51, 59, 46, 49, 47 };
    const auto wrapped = ((index % 6) + 6) % 6;
    return Palette::colour (sectionEntries[static_cast<size_t> (wrapped)]);
}
} // namespace qm

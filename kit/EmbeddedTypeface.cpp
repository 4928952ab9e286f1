#include "kit/EmbeddedTypeface.h"

namespace qm
{
juce::Typeface::Ptr createCheckedTypeface (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions ("H", glyphs, offsets);
    juce::Path outline;
    if (glyphs.isEmpty() || ! typeface->getOutlineForGlyph (glyphs.getFirst(), outline) || outline.isEmpty())
        return nullptr;

    return typeface;
}
} // namespace qm

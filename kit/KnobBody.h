#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace qm
{
/** Knob body images by device-pixel size, made from two source pictures (256 and 512 px) by
    successive halvings and one final resample, or painted by renderKnobBody when the source a
    size needs is missing. The whole cache is dropped once it holds more than 48 sizes. Images
    are handed out by value (a juce::Image is a shared reference), so clearing never leaves a
    caller holding a dangling one. Message thread only: no lock. */
class KnobBodyCache
{
public:
    static constexpr int minimumSize = 8, maximumSize = 1024;
    static constexpr int largestFromSmallSource = 96;
    static constexpr size_t clearAbove = 48;

    /** Either source may be invalid (it did not decode). */
    KnobBodyCache (juce::Image source256, juce::Image source512);

    /** The body image of a size clamped to 8..1024. */
    juce::Image get (int size);

    bool contains (int size) const { return images.count (size) != 0; }
    const juce::Image& smallSource() const noexcept { return source256; }
    const juce::Image& largeSource() const noexcept { return source512; }
    size_t numEntries() const noexcept { return images.size(); }

private:
    juce::Image source256, source512;
    std::map<int, juce::Image> images;
};

/** The process-wide body cache, fed from the two embedded images (decoded on first use). */
KnobBodyCache& sharedKnobBodyCache();

/** The shared cache's body image for a size in device pixels. */
juce::Image knobBodyImage (int size);

/** Paints the body of a knob whose unit is u (its square is 60u wide) around `centre`: drop
    shadow, the body image at the context's device resolution, bevels, a shaded lower rim, a rim
    highlight and the cap; `lit` brightens the cap faintly (hover). */
void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool lit);
} // namespace qm

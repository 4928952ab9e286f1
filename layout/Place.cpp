/*
 * Sizes a component to its cell in pixels, tints its slider with the cell's section colour, and
 * converts the bounds into the parent's coordinates when the parent is not the editor. An unknown
 * cell id gives empty bounds.
 */
#include "layout/Place.h"

#include "kit/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace qm::layout
{
namespace
{
int roundHalfEven (float v) { return static_cast<int> (std::nearbyint (v)); }

juce::Slider* firstSlider (juce::Component& component)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        return slider;
    for (auto* child : component.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            return slider;
    return nullptr;
}
} // namespace

void place (const Result& result, juce::Component& component, const juce::String& cellId, float scale)
{
    juce::Rectangle<int> bounds;
    if (const auto* cell = result.findCell (cellId))
    {
        // Each edge is rounded rather than the size, so cells that touch in design units still
        // touch in pixels: x 10.4 and width 20.2 at scale 1 give edges 10 and 31, width 21.
        const auto x0 = roundHalfEven (cell->x * scale), y0 = roundHalfEven (cell->y * scale);
        const auto x1 = roundHalfEven ((cell->x + cell->w) * scale), y1 = roundHalfEven ((cell->y + cell->h) * scale);
        bounds = { x0, y0, x1 - x0, y1 - y0 };
    }

    for (const auto& cell : result.cells)
    {
        if (cell.id != cellId || cell.colourIndex < 0)
            continue;
        if (auto* slider = firstSlider (component))
            slider->getProperties().set ("arcColour", static_cast<int> (sectionColour (cell.colourIndex).getARGB()));
        break;
    }

    auto* parent = component.getParentComponent();
    auto* editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (editor != nullptr && editor != parent)
        bounds = parent->getLocalArea (editor, bounds);

    component.setBounds (bounds);
}
} // namespace qm::layout

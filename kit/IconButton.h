#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm
{
/** The glyphs an icon button can show; the numbers are the values stored. Any other value draws
    no glyph. */
enum class IconKind : int
{
    undo = 0,
    redo = 1,
    chevronUp = 2,
    chevronDown = 3,
    chevronLeft = 4,
    chevronRight = 5,
    save = 6,
    dice = 7,
    info = 8,
    power = 9,
    folder = 10,
    plus = 11,
    close = 12,
};

/** Where an icon button draws, in its local pixels. */
struct IconGeometry
{
    float e = 0, x0 = 0, y0 = 0; // the centred drawing square: side, left, top
    float gx = 0, gy = 0, g = 0; // the glyph box: left, top, side
    float stroke = 0; // the glyph's line thickness
    bool pill = false; // whether the round pill is drawn behind the glyph
};

/** The geometry for a button of the given size. The pill is drawn only where it is allowed (not on
    dark, and not switched off) and the square is wider than 20.5 pixels; it shrinks the glyph box.
    Pressed, the glyph sinks half a pixel. */
IconGeometry iconGeometry (float width, float height, bool down, bool pillAllowed);

/** The glyph's colour: disabled first, then lit (toggled on or under the mouse), else normal, each
    with its own value on dark ground. */
juce::Colour iconGlyphColour (bool enabled, bool onDark, bool lit);

/** The kit's small square button that draws one vector glyph, scaled to its size, instead of text.
    Everything else (clicks, toggling, onClick, tooltips) is juce::Button's. Reads "qmIconPill"
    (default true) and, through isOnDark, "qmOnDark"/"qmDarkTop" on every paint. Message thread. */
class IconButton : public juce::Button
{
public:
    /** `name` is the component name, which owners compare ("prev", "undo", an item or dice id). */
    IconButton (const juce::String& name, IconKind icon);
    ~IconButton() override;

    const IconKind icon;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace qm

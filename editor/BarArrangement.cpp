/*
 * Works out where the preset bar's and the random bar's buttons go, and which fonts they use, from
 * nothing but the bar's width and height. Each arrangement hands out widths with take(), which
 * subtracts every piece from one remaining budget, so a narrow bar squeezes the pieces taken last.
 * The plain preset bar fills from the right edge and the compact one centres a group; the random
 * bars run left to right. The compact sizes and fonts are in units of a 22-unit-high bar.
 */
#include "editor/BarArrangement.h"

#include "kit/Typefaces.h"

namespace ambient
{
namespace
{
// One unit is height / 22 pixels, so a 44-pixel bar has 2-pixel units.
constexpr float compactUnits = 22.0f; // a compact bar is 22 units high

/** Takes up to `wanted` pixels out of `rest`. */
int take (int& rest, int wanted)
{
    // Clamps the request to what remains, and a negative request to 0: with rest 10 and wanted 15,
    // got is 10 and rest becomes 0.
    const int got = juce::jlimit (0, juce::jmax (rest, 0), wanted);
    rest -= got;
    return got;
}
} // namespace

PresetBarSlots plainPresetBar (int w, int h)
{
    PresetBarSlots slots;
    int rest = juce::jmax (w, 0);
    int right = rest;

    // Worked case w 200, h 30: save 30 at x 170, a 10 gap, next 20 at 140, prev 20 at 120, a 7
    // gap, and the name gets 0 to 113.
    const int saveWidth = take (rest, juce::jmin (w, h));
    right -= saveWidth;
    slots.save = { right, 0, saveWidth, h };
    right -= take (rest, h / 3);

    const int nextWidth = take (rest, (2 * h) / 3);
    right -= nextWidth;
    slots.next = { right, 0, nextWidth, h };

    const int prevWidth = take (rest, (2 * h) / 3);
    right -= prevWidth;
    slots.prev = { right, 0, prevWidth, h };

    // The gap comes out of rest only, so the name ends h / 4 short of prev.
    take (rest, h / 4);
    slots.name = { 0, 0, rest, h };
    return slots;
}

PresetBarSlots compactPresetBar (int w, int h, int nameWidth)
{
    PresetBarSlots slots;
    // The group is prev (h), the name, a gap (h / 4), next and save (h each), capped at w. With w
    // 400, h 22 and nameWidth 100 it is 171 wide, starting at 114.
    const int group = juce::jmax (juce::jmin (nameWidth + h + h / 4 + 2 * h, w), 0);
    const int left = (w - group) / 2;
    int rest = group;

    const int prevWidth = take (rest, h);
    slots.prev = { left, 0, prevWidth, h };

    int right = left + group;
    const int saveWidth = take (rest, h);
    right -= saveWidth;
    slots.save = { right, 0, saveWidth, h };
    right -= take (rest, h / 4);

    const int nextWidth = take (rest, h);
    right -= nextWidth;
    slots.next = { right, 0, nextWidth, h };

    // The name takes whatever is left after the other four pieces, so it gets nameWidth when there
    // is room and shrinks first when there is not.
    slots.name = { left + prevWidth, 0, rest, h };
    return slots;
}

juce::Font presetNameFont (int buttonHeight, bool layoutMode)
{
    const auto h = static_cast<float> (buttonHeight);
    // At h 22 the compact size is 12.5; otherwise h 26 gives 13.5, and h 52 gives 13.5 x 2 = 27.
    const float height = layoutMode ? h * 12.5f / compactUnits
                                    : juce::jmin (0.56f * h, 13.5f) * juce::jmax (h / 26.0f, 1.0f);
    return qm::makeFont (qm::mediumTypeface(), height, juce::Font::bold);
}

int compactNameWidth (const juce::String& name, int barHeight)
{
    const float unit = static_cast<float> (barHeight) / compactUnits;
    // The text width plus 16 units of padding, which is 16 pixels at a bar height of 22.
    return juce::roundToInt (qm::textWidth (presetNameFont (barHeight, true), name) + 16.0f * unit);
}

RandomBarSlots plainRandomBar (int w, int h)
{
    RandomBarSlots slots;
    int rest = juce::jmax (w, 0);
    int x = 0;

    // Each piece starts where the previous one ended, and x advances for the unnamed gaps too.
    const auto next = [&] (int wanted) {
        const int width = take (rest, wanted);
        juce::Rectangle<int> r { x, 0, width, h };
        x += width;
        return r;
    };

    slots.undo = next (juce::jmin (w, h));
    slots.redo = next (h);
    next (h / 2);
    slots.random = next (3 * h);
    next (h / 3);
    slots.amount = next (rest);
    return slots;
}

RandomBarSlots compactRandomBar (int w, int h)
{
    const auto units = [h] (double x) { return juce::roundToInt (x * h / static_cast<double> (compactUnits)); };

    RandomBarSlots slots;
    int rest = juce::jmax (w, 0);

    const int undoWidth = take (rest, juce::jmin (w, h));
    slots.undo = { 0, 0, undoWidth, h };
    const int redoWidth = take (rest, h);
    slots.redo = { undoWidth, 0, redoWidth, h };

    const int labelWidth = take (rest, units (36));
    // The label sits flush against the right edge of the bar, whatever undo and redo took.
    slots.amount = { juce::jmax (w, 0) - labelWidth, 0, labelWidth, h };

    const int gap = units (3);
    // Random fills the span between redo and the label, minus a gap on each side. With w 300 and h
    // 22 it runs from x 47 for 214 pixels and ends 3 pixels before the label at 264.
    slots.random = { undoWidth + redoWidth + gap, 0, juce::jmax (rest - 2 * gap, 0), h };
    return slots;
}

juce::Font amountLabelFont (int barHeight)
{
    return qm::makeFont (qm::bodyTypeface(), 12.0f * static_cast<float> (barHeight) / compactUnits, juce::Font::plain);
}
} // namespace ambient

/*
 * Computes the editor base's geometry from its pixel size: the scale, the content area, the dark
 * band, the help bar and the two header arrangements. otherModeHeader works in pixels. It reserves
 * the wordmark at the right and the title at the left, then fills the span from the right: the
 * random bar, the optional advanced slot, and the preset bar centred in what remains.
 * layoutModeHeader works in design units and scales and rounds each slot at the end.
 */
#include "editor/HeaderArrangement.h"

#include "editor/EditorMetrics.h"
#include "kit/Painters.h"
#include "kit/Typefaces.h"

#include <cmath>

namespace ambient
{
namespace
{
constexpr float barInset = 7.0f; // bars' distance from the top, design units
constexpr float compactBarHeight = 22.0f; // bar height in the compact arrangement
constexpr float compactRandomWidth = 156.0f;
constexpr float compactPresetMaxWidth = 244.0f;
} // namespace

float editorScale (int width, int designWidth)
{
    // For example, a width of 1080 with a design width of 900 gives a scale of 1.2.
    return designWidth < 1 ? 1.0f : static_cast<float> (width) / static_cast<float> (designWidth);
}

float designUnitsAcross (int width, float scale, int designWidth)
{
    if (designWidth >= 1)
        return static_cast<float> (designWidth);
    // The scale is clamped to 0.01 so that a zero scale cannot divide by zero.
    return static_cast<float> (width) / juce::jmax (scale, 0.01f);
}

juce::Rectangle<int> contentAreaFor (int width, int height, float scale)
{
    const int top = truncated (headerHeight * scale);
    const int bottom = truncated (helpBarHeight * scale);
    // At a height of 500 and scale 1 this gives y 36 and a height of 500 - 36 - 26 = 438.
    return { 0, top, width, juce::jmax (juce::jmax (height - top, 0) - bottom, 0) };
}

int darkTopFor (float scale)
{
    return juce::roundToInt (headerHeight * scale);
}

juce::Rectangle<int> helpBarBoundsFor (int width, int height, float scale, bool layoutMode)
{
    // At scale 1.3 the bar is 34 in layout mode and 33 otherwise. Either height is clamped to the
    // editor's height, so y never goes negative.
    const int barHeight = juce::jmin (height, layoutMode ? juce::roundToInt (helpBarHeight * scale) : truncated (helpBarHeight * scale));
    return { 0, height - barHeight, width, barHeight };
}

juce::Font headerTitleFont (float height)
{
    return qm::brandFont (height, 0).withExtraKerningFactor (0.3f);
}

juce::Font headerSubtitleFont (float height)
{
    return qm::brandFont (height, 1).withExtraKerningFactor (0.26f);
}

HeaderSlots otherModeHeader (int w, int h, float s, bool advancedVisible)
{
    HeaderSlots slots;
    // The band is clamped to the editor height, and the bars sit inset from its top and bottom.
    const int band = juce::jmin (h, truncated (headerHeight * s));
    const int inset = truncated (barInset * s);
    const int y = inset;
    const int barHeight = juce::jmax (band - 2 * inset, 0);

    // Right reserve: the wordmark at a height following the band, between 8 px and 11 units.
    auto markHeight = 0.3f * static_cast<float> (band);
    // At scale 1 the band is 36 and the mark 10.8. At scale 0.6 the band is 21 and 6.3 rises to 8.
    markHeight = markHeight < 8.0f ? 8.0f : juce::jmin (markHeight, 11.0f * s);
    const int rightReserve = truncated (30.0f * s + qm::wordmarkWidth (markHeight));
    // spanEnd is never negative, even when the editor is narrower than the reserve.
    const int spanEnd = w - juce::jmin (w, rightReserve);

    // Left reserve: measured on the internal name in the title font, whatever the painted title.
    const int titleReserve = juce::jmin (spanEnd, truncated (qm::textWidth (qm::titleFont (15.5f * s), internalProductName) + 40.0f * s));

    const int randomWidth = juce::jmin (spanEnd - titleReserve, truncated (230.0f * s));
    slots.randomBar = { spanEnd - randomWidth, y, randomWidth, barHeight };

    const int gap = truncated (12.0f * s);
    int rest = spanEnd - titleReserve - randomWidth;
    // The gap to the random bar is taken only as far as space remains, so rest stays at 0 or
    // above.
    rest -= juce::jmin (rest, gap);

    if (advancedVisible)
    {
        const int advancedWidth = juce::jmin (rest, truncated (84.0f * s));
        // The advanced slot sits at the right end of the remaining space, just left of the random
        // bar's gap.
        slots.advanced = { titleReserve + rest - advancedWidth, y, advancedWidth, barHeight };
        rest -= advancedWidth;
        rest -= juce::jmin (rest, gap);
    }

    const int presetWidth = juce::jmin (rest, truncated (300.0f * s));
    // The preset bar is centred in whatever space the random bar and the advanced slot leave.
    slots.presetBar = { titleReserve + (rest - presetWidth) / 2, y, presetWidth, barHeight };
    return slots;
}

float layoutTitleReserve (float f)
{
    // The text is measured at fixed design-unit font heights and not at the scale, because
    // layoutModeHeader scales the whole result afterwards.
    auto reserve = qm::textWidth (headerTitleFont (17.0f), juce::String (productWord).toUpperCase()) + 14.0f;
    if (f >= subtitleFromWidth)
        reserve += qm::textWidth (headerSubtitleFont (10.0f), juce::String (productSubtitle).toUpperCase()) + 14.0f;
    return reserve + 20.0f;
}

float layoutWordmarkReserve (float f)
{
    return f >= wordmarkFromWidth ? qm::wordmarkWidth (12.5f) + 24.0f : 56.2f;
}

HeaderSlots layoutModeHeader (int w, float s, int designWidth)
{
    // A zero-width editor has a scale of 0, and width / scale would be 0 / 0: nothing to arrange.
    if (w < 1 || ! (s > 0.0f) || ! std::isfinite (s))
        return {};

    const float f = designUnitsAcross (w, s, designWidth);
    const float title = layoutTitleReserve (f);
    const float mark = layoutWordmarkReserve (f);

    const float m = f - mark - 164.0f;
    const float presetWidth = juce::jmin (m - title - 8.0f, compactPresetMaxWidth);
    const float centred = f / 2.0f - presetWidth / 2.0f;
    // When the title reserve reaches past the centred position, the preset bar starts right after
    // the title. Otherwise it is centred, but never past m - presetWidth.
    const float x = title > centred ? title : juce::jmin (m - presetWidth, centred);

    // Each value is scaled and rounded on its own, so the slots keep the design arrangement at
    // every size.
    const auto scaled = [s] (float v) { return juce::roundToInt (v * s); };
    HeaderSlots slots;
    slots.presetBar = { scaled (x), scaled (barInset), scaled (presetWidth), scaled (compactBarHeight) };
    slots.randomBar = { scaled (f - mark - compactRandomWidth), scaled (barInset), scaled (compactRandomWidth), scaled (compactBarHeight) };
    return slots;
}
} // namespace ambient

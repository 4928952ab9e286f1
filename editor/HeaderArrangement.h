#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ambient
{
/** Geometry of the editor base: its scale, content area and the two arrangements of the header
    bars. Pure arithmetic on the editor's size in pixels (text widths are measured with the
    kit's fonts); message thread, because the measuring touches the kit's typefaces. */

inline constexpr float headerHeight = 36.0f; // design units
inline constexpr float helpBarHeight = 26.0f; // design units

/** The title words the header paints and measures. */
inline constexpr const char* productWord = "Zeph";
inline constexpr const char* productSubtitle = "Rozivod ovid";
inline constexpr const char* internalProductName = "Quillane";

/** Width over design width; 1 when the design width is below 1. */
float editorScale (int width, int designWidth);

/** How many design units the editor spans: the design width itself when there is one (at least
    1), since the scale is width / design width; otherwise width / scale. Computing width / scale
    in float would give 899.99994 for 900 at some widths and lose every "from 900 units" rule. */
float designUnitsAcross (int width, float scale, int designWidth);

/** The area between the header and the help bar, both heights truncated: (0, t, w, h - t - b),
    never negative; y is t even when t exceeds the height. */
juce::Rectangle<int> contentAreaFor (int width, int height, float scale);

/** The dark header band's height that controls read through "qmDarkTop": 36 x scale, rounded. */
int darkTopFor (float scale);

/** Help bar bounds along the bottom edge; layout mode rounds its height, the other mode
    truncates it. */
juce::Rectangle<int> helpBarBoundsFor (int width, int height, float scale, bool layoutMode);

/** Where the header bars go. `advanced` is empty unless it was asked for. */
struct HeaderSlots
{
    juce::Rectangle<int> presetBar, randomBar, advanced;
};

/** The full-width arrangement: the random bar at the right of the span left by the wordmark,
    the preset bar centred in what the title and the random bar leave, integer lengths
    truncated. */
HeaderSlots otherModeHeader (int width, int height, float scale, bool advancedVisible);

/** The compact arrangement: one fixed arrangement in design units (design width f, from
    `designUnitsAcross`), scaled as a whole and rounded. Nothing is arranged below a width of
    1 pixel (returns empty slots), so no 0 / 0 reaches the arithmetic. */
HeaderSlots layoutModeHeader (int width, float scale, int designWidth);

/** Text widths the compact arrangement reserves at the left: the upper-cased product word, and
    from a design width of 900 the subtitle, with their gaps. */
float layoutTitleReserve (float designWidth);

/** The compact arrangement's reserve at the right for the wordmark (or the brand mark below a
    design width of 680). */
float layoutWordmarkReserve (float designWidth);

/** The fonts of the header's title and subtitle at a height. */
juce::Font headerTitleFont (float height);
juce::Font headerSubtitleFont (float height);
} // namespace ambient

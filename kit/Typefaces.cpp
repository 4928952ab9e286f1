/*
 * Loads each embedded font file into a typeface once, in a function-local static. Every font
 * helper goes through makeFont, which uses the face when it loaded and falls back to the default
 * font otherwise. The brand faces sit in one array indexed by a clamped weight. The wordmark and
 * heading fonts are brand fonts resized and given extra kerning.
 */
#include "kit/Typefaces.h"

#include "kit/EmbeddedTypeface.h"

#include <DirectResourceData.h>

#include <array>

namespace qm
{
namespace
{
// Adapts the int sizes of the resource data to the size_t that createCheckedTypeface takes.
juce::Typeface::Ptr embedded (const char* data, int size)
{
    return createCheckedTypeface (data, static_cast<size_t> (size));
}

// The four Sora weights are made together, on the first brandFont call.
const std::array<juce::Typeface::Ptr, 4>& soraFaces()
{
    // The four faces are one static array, so the first caller builds all of them at once, and C++
    // makes that initialisation thread-safe.
    static const std::array<juce::Typeface::Ptr, 4> faces {
        embedded (DirectResourceData::SoraLight_ttf, DirectResourceData::SoraLight_ttfSize),
        embedded (DirectResourceData::SoraRegular_ttf, DirectResourceData::SoraRegular_ttfSize),
        embedded (DirectResourceData::SoraMedium_ttf, DirectResourceData::SoraMedium_ttfSize),
        embedded (DirectResourceData::SoraSemiBold_ttf, DirectResourceData::SoraSemiBold_ttfSize),
    };
    return faces;
}

juce::Typeface::Ptr titleTypeface()
{
    static const auto face = embedded (DirectResourceData::ArchivoExpandedSemiBold_ttf,
                                       DirectResourceData::ArchivoExpandedSemiBold_ttfSize);
    return face;
}

juce::Typeface::Ptr monoMediumTypeface()
{
    static const auto face = embedded (DirectResourceData::JetBrainsMonoMedium_ttf,
                                       DirectResourceData::JetBrainsMonoMedium_ttfSize);
    return face;
}
} // namespace

juce::Typeface::Ptr bodyTypeface()
{
    static const auto face = embedded (DirectResourceData::ArchivoRegular_ttf, DirectResourceData::ArchivoRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr mediumTypeface()
{
    static const auto face = embedded (DirectResourceData::ArchivoMedium_ttf, DirectResourceData::ArchivoMedium_ttfSize);
    return face;
}

juce::Typeface::Ptr italicTypeface()
{
    static const auto face = embedded (DirectResourceData::ArchivoItalic_ttf, DirectResourceData::ArchivoItalic_ttfSize);
    return face;
}

juce::Typeface::Ptr monoTypeface()
{
    static const auto face = embedded (DirectResourceData::JetBrainsMonoRegular_ttf,
                                       DirectResourceData::JetBrainsMonoRegular_ttfSize);
    return face;
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height, int styleFlags)
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height, styleFlags);
}

juce::Font brandFont (float height, int weight)
{
    // Out-of-range weights are clamped: 5 gives SemiBold and -1 gives Light.
    const auto& face = soraFaces()[static_cast<size_t> (juce::jlimit (0, 3, weight))];
    return makeFont (face, height, juce::Font::plain);
}

juce::Font wordmarkFont (float height)
{
    // At height 20 the font is 14.8 high, with an extra kerning factor of 0.34.
    return brandFont (0.74f * height, 0).withExtraKerningFactor (0.34f);
}

juce::Font headingFont (float height)
{
    return brandFont (0.86f * height, 3).withExtraKerningFactor (0.24f);
}

juce::Font titleFont (float height)
{
    // The bold flag matters only when the title face is null and makeFont falls back to the
    // default font.
    return makeFont (titleTypeface(), height, juce::Font::bold);
}

juce::Font monoFont (float height, bool medium)
{
    // Likewise, the bold flag given with the Medium face reaches only the fallback.
    return medium ? makeFont (monoMediumTypeface(), height, juce::Font::bold)
                  : makeFont (monoTypeface(), height, juce::Font::plain);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Whitespace is included in the box, so trailing spaces count; empty text gives a width of 0.
    return glyphs.getBoundingBox (0, glyphs.getNumGlyphs(), true).getWidth();
}
} // namespace qm

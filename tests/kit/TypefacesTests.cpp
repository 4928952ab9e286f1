/*
 * Checks the embedded typeface accessors and font helpers. A table of faces is walked so each one
 * must report the expected family and style and must visibly draw text. Further tests show that
 * accessors share one typeface per face, that brand weights clamp, and that helpers set height and
 * letter spacing without bold or italic flags. Damaged font bytes must yield no typeface, and
 * measured text width must grow with both the text and the spacing.
 */
#include "KitRendering.h"

#include "kit/EmbeddedTypeface.h"
#include "kit/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
// Pairs a label for failure traces with a factory that builds the font at size 20, plus the family
// and style names its loaded typeface must report.
struct Face
{
    const char* accessor;
    std::function<juce::Font()> font;
    const char* family;
    const char* style;
};

const std::vector<Face>& embeddedFaces()
{
    // A function-local static builds the table once; the factories run only when a test calls
    // them, so fonts are created inside each test.
    static const std::vector<Face> faces {
        { "brandFont weight 0", [] { return qm::brandFont (20.0f, 0); }, "Sora", "Light" },
        { "brandFont weight 1", [] { return qm::brandFont (20.0f, 1); }, "Sora", "Regular" },
        { "brandFont weight 2", [] { return qm::brandFont (20.0f, 2); }, "Sora", "Medium" },
        { "brandFont weight 3", [] { return qm::brandFont (20.0f, 3); }, "Sora", "SemiBold" },
        { "wordmarkFont", [] { return qm::wordmarkFont (20.0f); }, "Sora", "Light" },
        { "headingFont", [] { return qm::headingFont (20.0f); }, "Sora", "SemiBold" },
        { "bodyTypeface", [] { return qm::makeFont (qm::bodyTypeface(), 20.0f, 0); }, "Archivo", "Regular" },
        { "mediumTypeface", [] { return qm::makeFont (qm::mediumTypeface(), 20.0f, 0); }, "Archivo", "Medium" },
        { "italicTypeface", [] { return qm::makeFont (qm::italicTypeface(), 20.0f, 0); }, "Archivo", "Italic" },
        { "titleFont", [] { return qm::titleFont (20.0f); }, "Archivo Expanded", "SemiBold" },
        { "monoTypeface", [] { return qm::makeFont (qm::monoTypeface(), 20.0f, 0); }, "JetBrains Mono", "Regular" },
        { "monoFont regular", [] { return qm::monoFont (20.0f, false); }, "JetBrains Mono", "Regular" },
        { "monoFont medium", [] { return qm::monoFont (20.0f, true); }, "JetBrains Mono", "Medium" },
    };
    return faces;
}

TEST (Typefaces, EveryEmbeddedFaceLoadsWithItsFamilyAndStyleAndDraws)
{
    const auto background = juce::Colours::black;
    for (const auto& face : embeddedFaces())
    {
        // One test walks all thirteen faces, so every failure in this iteration is tagged with the
        // accessor's label.
        SCOPED_TRACE (face.accessor);
        const auto font = face.font();
        const auto typeface = font.getTypefacePtr();
        // ASSERT rather than EXPECT: a null typeface leaves the whole test, since the name checks
        // below would dereference it.
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), juce::String (face.family));
        EXPECT_EQ (typeface->getStyle(), juce::String (face.style));

        const auto image = kittest::render (200, 40, background, 1.0f, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("Hamburg 0123", juce::Rectangle<float> (4, 4, 192, 32), juce::Justification::centredLeft, false);
        });
        // The 200 by 40 image has 8000 pixels; more than 150 differing from black shows glyphs
        // were really drawn, not an empty face.
        EXPECT_GT (kittest::countChangedPixels (image, background), 150);
    }
}

TEST (Typefaces, AccessorsReturnOneFaceForTheModulesLifetime)
{
    EXPECT_EQ (qm::bodyTypeface(), qm::bodyTypeface());
    // Heights 10 and 31 give the same typeface pointer, so the size lives on the Font while the
    // face itself is shared.
    EXPECT_EQ (qm::brandFont (10.0f, 2).getTypefacePtr(), qm::brandFont (31.0f, 2).getTypefacePtr());
    EXPECT_NE (qm::bodyTypeface(), qm::mediumTypeface());
}

TEST (Typefaces, BrandFontClampsItsWeight)
{
    // Weight 7 lands on weight 3 and weight -2 on weight 0, so out-of-range weights clamp to the
    // nearest end of 0 to 3.
    EXPECT_EQ (qm::brandFont (12.0f, 7).getTypefacePtr(), qm::brandFont (12.0f, 3).getTypefacePtr());
    EXPECT_EQ (qm::brandFont (12.0f, -2).getTypefacePtr(), qm::brandFont (12.0f, 0).getTypefacePtr());
}

TEST (Typefaces, FontHelpersSetHeightAndSpacingWithoutStyleFlags)
{
    const struct
    {
        const char* name;
        juce::Font font;
        float height;
        float kerning;
    } cases[] {
        { "brandFont", qm::brandFont (20.0f, 1), 20.0f, 0.0f },
        { "wordmarkFont", qm::wordmarkFont (20.0f), 0.74f * 20.0f, 0.34f },
        { "headingFont", qm::headingFont (20.0f), 0.86f * 20.0f, 0.24f },
        { "titleFont", qm::titleFont (20.0f), 20.0f, 0.0f },
        { "monoFont", qm::monoFont (20.0f, true), 20.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Wordmark expects 0.74 x 20 = 14.8 and heading 0.86 x 20 = 17.2, so those two helpers
        // scale the requested size; the rest keep 20.
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning);
        // A style flag on an embedded face would make JUCE swap it for an installed font.
        EXPECT_FALSE (c.font.isBold());
        EXPECT_FALSE (c.font.isItalic());
    }
}

TEST (Typefaces, CorruptedFontBytesGiveNoTypefaceAndTheDefaultFont)
{
    // Real font bytes to damage: the package that the setup installs for the mono faces.
    juce::MemoryBlock bytes;
    const juce::File source ("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf");
    ASSERT_TRUE (source.loadFileAsData (bytes));
    // The undamaged bytes must give a typeface, so every nullptr below comes from the damage and
    // not from the checker rejecting this file.
    ASSERT_NE (qm::createCheckedTypeface (bytes.getData(), bytes.getSize()), nullptr);

    // Damaged copies: JUCE's own factory crashes on such bytes on Linux.
    auto hollow = bytes; // the table directory survives, the tables are gone
    // Keeps the first 512 bytes and zeros everything after them.
    std::fill (static_cast<char*> (hollow.getData()) + 512, static_cast<char*> (hollow.getData()) + hollow.getSize(), 0);
    auto scrambled = bytes; // every table damaged
    // XORs every third byte from offset 400 onward with a fixed mask.
    for (size_t i = 400; i < scrambled.getSize(); i += 3)
        static_cast<char*> (scrambled.getData())[i] ^= 0x5a;
    // A fixed arithmetic pattern, so this input is the same on every run.
    std::vector<char> garbage (4096);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char> ((i * 7919u) >> 3);

    const struct
    {
        const char* name;
        const void* data;
        size_t size;
    } damaged[] {
        { "tables zeroed", hollow.getData(), hollow.getSize() },
        { "tables scrambled", scrambled.getData(), scrambled.getSize() },
        { "truncated", bytes.getData(), 2048 },
        { "not a font", garbage.data(), garbage.size() },
        { "no bytes", garbage.data(), 0 },
        { "null", nullptr, 100 },
    };
    // Zero size and a null pointer with a nonzero size must also give nullptr; the case name goes
    // into the failure message.
    for (const auto& d : damaged)
        EXPECT_EQ (qm::createCheckedTypeface (d.data, d.size), nullptr) << d.name;

    // What the helpers fall back to when a face is missing: the default font, with the flags.
    const auto fallback = qm::makeFont (nullptr, 17.0f, juce::Font::bold | juce::Font::italic);
    EXPECT_FLOAT_EQ (fallback.getHeight(), 17.0f);
    EXPECT_TRUE (fallback.isBold());
    EXPECT_TRUE (fallback.isItalic());
    EXPECT_EQ (fallback.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE (qm::makeFont (nullptr, 17.0f, juce::Font::plain).isBold());
}

TEST (TextWidth, GrowsWithTheTextAndTheSpacing)
{
    const auto font = qm::brandFont (20.0f, 1);
    const auto one = qm::textWidth (font, "TAMSOR");
    const auto two = qm::textWidth (font, "TAMSOR TAMSOR");
    EXPECT_GT (one, 20.0f);
    EXPECT_GT (two, 2.0f * one);
    // The lower bound counts five gaps between six letters at 0.3 x 20 = 6 units each, scaled by
    // 0.9 for slack: 27 units over the unkerned width.
    EXPECT_GT (qm::textWidth (font.withExtraKerningFactor (0.3f), "TAMSOR"), one + 5 * 0.3f * 20.0f * 0.9f);
    // Empty text measures exactly zero, not a padding width.
    EXPECT_EQ (qm::textWidth (font, ""), 0.0f);
}
} // namespace

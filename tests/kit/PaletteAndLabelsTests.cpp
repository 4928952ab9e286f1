/*
 * Pins down the kit's colour data and two label helpers. sectionColour cycles six colours for any
 * integer index, negative ones included. Palette entries hold fixed opaque ARGB values, some of
 * them equal to others on purpose, and eight indices are free. prettifyLabel recases all-capital
 * words while keeping some, such as LFO, HP and ADSR. isOnDark decides whether a control sits in
 * an ancestor's "qmDarkTop" band, with explicit marks on the control or a parent taking
 * precedence.
 */
#include "kit/LabelText.h"
#include "kit/OnDark.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
// The colour depends on the index taken modulo 6 and made non-negative: 6 and -6 give index 0, 13
// gives 1, -1 and -7 give 5, and -12 gives 0.
TEST (SectionColour, WrapsInBothDirections)
{
    const struct
    {
        int index;
        juce::uint32 argb;
    } cases[] {
        { 0, 0xffa596d6 },
        { 1, 0xff79a8b8 },
        { 2, 0xff8fb88d },
        { 3, 0xffeaa964 },
        { 4, 0xffdc8a88 },
        { 5, 0xffd2c08a },
        { 6, 0xffa596d6 },
        { 13, 0xff79a8b8 },
        { -1, 0xffd2c08a },
        { -5, 0xff79a8b8 },
        { -6, 0xffa596d6 },
        { -7, 0xffd2c08a },
        { -12, 0xffa596d6 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qm::sectionColour (c.index).getARGB(), c.argb) << "index " << c.index;
}

TEST (Palette, EntriesThatShareAValueStayEqualAndEveryEntryIsOpaque)
{
    // Each group lists indices whose values must stay equal. Every member is compared with the
    // group's first index.
    const std::vector<std::vector<int>> shared { { 3, 54 }, { 7, 45 }, { 8, 36, 44 }, { 17, 25 }, { 19, 42 }, { 26, 35, 60 }, { 29, 63 }, { 30, 57 }, { 43, 61, 69 } };
    for (const auto& group : shared)
        for (auto index : group)
            EXPECT_EQ (qm::Palette::argb[(size_t) index], qm::Palette::argb[(size_t) group.front()]) << index;

    // A top byte of 0xff means every entry is fully opaque.
    for (auto argb : qm::Palette::argb)
        EXPECT_EQ (argb >> 24, 0xffu);

    EXPECT_EQ (qm::Palette::colour (6).getARGB(), 0xffe6a56eu); // the amber accent
    EXPECT_EQ (qm::Palette::colour (56).getARGB(), 0xffd9a679u); // the brand mark
    EXPECT_EQ (qm::Palette::colour (71).getARGB(), 0xff363840u);
}

TEST (Palette, EveryEntryHoldsItsValue)
{
    // Every index the system draws with; 11, 15, 16, 27, 34, 50, 52 and 58 are free.
    const std::pair<int, juce::uint32> entries[] = {
        { 0, 0xff3a3a3du },
        { 1, 0xff1d1e22u },
        { 2, 0xff15161au },
        { 3, 0xff0c0d10u },
        { 4, 0xff1d1c1fu },
        { 5, 0xffb0602cu },
        { 6, 0xffe6a56eu },
        { 7, 0xfff3e7d8u },
        { 8, 0xff24252bu },
        { 9, 0xffc9783fu },
        { 10, 0xffeccfa6u },
        { 12, 0xff2a1d14u },
        { 13, 0xff151417u },
        { 14, 0xffa09689u },
        { 17, 0xff18191du },
        { 18, 0xff1c1d21u },
        { 19, 0xff131418u },
        { 20, 0xff0d1013u },
        { 21, 0xff2b2c31u },
        { 22, 0xffa29684u },
        { 23, 0xffcbb89fu },
        { 24, 0xffebd9c3u },
        { 25, 0xff18191du },
        { 26, 0xff000000u },
        { 28, 0xff17181cu },
        { 29, 0xff1c1d22u },
        { 30, 0xff131417u },
        { 31, 0xff4a4a4fu },
        { 32, 0xff2d2e33u },
        { 33, 0xff55504au },
        { 35, 0xff000000u },
        { 36, 0xff24252bu },
        { 37, 0xff0f1013u },
        { 38, 0xff141519u },
        { 39, 0xff111215u },
        { 40, 0xff1a1b20u },
        { 41, 0xffffffffu },
        { 42, 0xff131418u },
        { 43, 0xff2a2b31u },
        { 44, 0xff24252bu },
        { 45, 0xfff3e7d8u },
        { 46, 0xffeaa964u },
        { 47, 0xffd2c08au },
        { 48, 0xffa596d6u },
        { 49, 0xffdc8a88u },
        { 51, 0xff79a8b8u },
        { 53, 0xffd4874bu },
        { 54, 0xff0c0d10u },
        { 55, 0xff3e3d3cu },
        { 56, 0xffd9a679u },
        { 57, 0xff131417u },
        { 59, 0xff8fb88du },
        { 60, 0xff000000u },
        { 61, 0xff2a2b31u },
        { 62, 0xff0b0c0fu },
        { 63, 0xff1c1d22u },
        { 64, 0xff6a5d50u },
        { 65, 0xff1a1b1fu },
        { 66, 0xff1d1e23u },
        { 67, 0xff1c1510u },
        { 68, 0xffd0bfa6u },
        { 69, 0xff2a2b31u },
        { 70, 0xff6d665eu },
        { 71, 0xff363840u },
    };
    for (const auto& [index, argb] : entries)
        EXPECT_EQ (qm::Palette::argb[(size_t) index], argb) << "entry " << index;
    // Table size = listed entries + 8, matching the eight free indices named at the top. Adding a
    // palette entry therefore needs a row here.
    EXPECT_EQ (std::size (entries) + 8, qm::Palette::argb.size()) << "every used entry is listed";
}

TEST (PrettifyLabel, TitleCasesCapitalsAndKeepsEverythingElse)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] {
        { "LFO RATE", "LFO Rate" },
        { "HP CUTOFF", "HP Cutoff" },
        { "DRY/WET", "Dry/wet" },
        { "2X GAIN", "2x Gain" },
        { "TWO  WORDS", "Two  Words" },
        { "decay", "decay" },
        { "Decay", "Decay" },
        { "", "" },
        { "123", "123" },
        { "ADSR BPM FX", "ADSR BPM FX" },
        { "DAW SYNC", "DAW Sync" },
        { "LP BP", "LP BP" },
        { "LFOS", "Lfos" },
        { " LEAD", " Lead" },
        { "MIXED Case", "MIXED Case" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qm::prettifyLabel (c.in), juce::String (c.out)) << "'" << c.in << "'";
}

// A container with a dark band of 36 pixels along its top, holding one control.
struct DarkBand
{
    // `control` is declared after `container`, so it is destroyed first and leaves its parent
    // before the parent goes.
    juce::Component container, control;

    DarkBand (int y, int height)
    {
        container.setBounds (0, 0, 400, 200);
        // A 36-pixel dark band, set as a property on the container, not on the control.
        container.getProperties().set ("qmDarkTop", 36);
        container.addAndMakeVisible (control);
        control.setBounds (10, y, 80, height);
    }
};

// A control counts as on dark when its bottom edge is at most 37, one pixel below the 36-pixel
// band. With height 22 that means y up to 15.
TEST (IsOnDark, ControlsInsideADarkBandUpToOnePixelBelowIt)
{
    const struct
    {
        int y, height;
        bool onDark;
    } cases[] {
        { 7, 22, true }, // 7 + 22 <= 37
        { 15, 22, true }, // bottom edge at 37
        { 16, 22, false }, // bottom edge at 38
        { 100, 22, false },
    };
    for (const auto& c : cases)
    {
        DarkBand band (c.y, c.height);
        EXPECT_EQ (qm::isOnDark (&band.control), c.onDark) << "y " << c.y;
    }
}

TEST (IsOnDark, OwnPropertiesAndNestedOffsets)
{
    // A null control is never on dark.
    EXPECT_FALSE (qm::isOnDark (nullptr));

    juce::Component lone;
    lone.setBounds (0, 0, 50, 20);
    EXPECT_FALSE (qm::isOnDark (&lone));

    // Its own "qmDarkTop" does not count: the band belongs to a container.
    lone.getProperties().set ("qmDarkTop", 100);
    EXPECT_FALSE (qm::isOnDark (&lone));

    // markOnDark puts a control on dark even without any band above it.
    qm::markOnDark (lone);
    EXPECT_TRUE (qm::isOnDark (&lone));

    {
        // A control that says it is not on dark is not, even inside the band.
        DarkBand band (7, 22);
        // An explicit "qmOnDark" of false on the control outweighs the band it sits in.
        band.control.getProperties().set ("qmOnDark", false);
        EXPECT_FALSE (qm::isOnDark (&band.control));
    }
    {
        // A marked parent decides for its children before any band further up.
        DarkBand band (100, 22);
        juce::Component child;
        band.control.addAndMakeVisible (child);
        child.setBounds (0, 0, 10, 10);
        // The child's bottom edge is 110 in container coordinates, far below the band, until its
        // parent is marked.
        EXPECT_FALSE (qm::isOnDark (&child));
        qm::markOnDark (band.control);
        EXPECT_TRUE (qm::isOnDark (&child));
    }
    {
        // Offsets add up through intermediate parents: 10 + 20 + 7 = 37 is the bottom edge.
        juce::Component outer, middle, inner;
        outer.setBounds (0, 0, 300, 300);
        outer.getProperties().set ("qmDarkTop", 36);
        outer.addAndMakeVisible (middle);
        middle.setBounds (0, 10, 200, 100);
        middle.addAndMakeVisible (inner);
        inner.setBounds (0, 20, 50, 7);
        // The inner control's bottom edge is 10 + 20 + 7 = 37 in outer coordinates, which counts.
        // Moving it down one pixel, to 38, does not.
        EXPECT_TRUE (qm::isOnDark (&inner));
        inner.setBounds (0, 21, 50, 7);
        EXPECT_FALSE (qm::isOnDark (&inner));
    }
}
} // namespace

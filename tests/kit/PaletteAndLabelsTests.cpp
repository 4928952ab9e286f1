#include "kit/LabelText.h"
#include "kit/OnDark.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
TEST (SectionColour, WrapsInBothDirections)
{
    const struct { int index; juce::uint32 argb; } cases[] {
        { 0, 0xffa596d6 }, { 1, 0xff79a8b8 }, { 2, 0xff8fb88d }, { 3, 0xffeaa964 }, { 4, 0xffdc8a88 },
        { 5, 0xffd2c08a }, { 6, 0xffa596d6 }, { 13, 0xff79a8b8 }, { -1, 0xffd2c08a }, { -5, 0xff79a8b8 },
        { -6, 0xffa596d6 }, { -7, 0xffd2c08a }, { -12, 0xffa596d6 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qm::sectionColour (c.index).getARGB(), c.argb) << "index " << c.index;
}

TEST (Palette, EntriesThatShareAValueStayEqualAndEveryEntryIsOpaque)
{
    const std::vector<std::vector<int>> shared { { 3, 54 }, { 7, 45 }, { 8, 36, 44 }, { 17, 25 }, { 19, 42 },
                                                 { 26, 35, 60 }, { 29, 63 }, { 30, 57 }, { 43, 61, 69 } };
    for (const auto& group : shared)
        for (auto index : group)
            EXPECT_EQ (qm::Palette::argb[(size_t) index], qm::Palette::argb[(size_t) group.front()]) << index;

    for (auto argb : qm::Palette::argb)
        EXPECT_EQ (argb >> 24, 0xffu);

    EXPECT_EQ (qm::Palette::colour (6).getARGB(), 0xffe6a56eu); // the amber accent
    EXPECT_EQ (qm::Palette::colour (56).getARGB(), 0xffd9a679u); // the brand mark
    EXPECT_EQ (qm::Palette::colour (71).getARGB(), 0xff363840u);
}

TEST (PrettifyLabel, TitleCasesCapitalsAndKeepsEverythingElse)
{
    const struct { const char* in; const char* out; } cases[] {
        { "LFO RATE", "LFO Rate" },   { "HP CUTOFF", "HP Cutoff" },   { "DRY/WET", "Dry/wet" },
        { "2X GAIN", "2x Gain" },     { "TWO  WORDS", "Two  Words" }, { "decay", "decay" },
        { "Decay", "Decay" },         { "", "" },                     { "123", "123" },
        { "ADSR BPM FX", "ADSR BPM FX" }, { "DAW SYNC", "DAW Sync" }, { "LP BP", "LP BP" },
        { "LFOS", "Lfos" },           { " LEAD", " Lead" },           { "MIXED Case", "MIXED Case" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qm::prettifyLabel (c.in), juce::String (c.out)) << "'" << c.in << "'";
}

// A container with a dark band of 36 pixels along its top, holding one control.
struct DarkBand
{
    juce::Component container, control;

    DarkBand (int y, int height)
    {
        container.setBounds (0, 0, 400, 200);
        container.getProperties().set ("qmDarkTop", 36);
        container.addAndMakeVisible (control);
        control.setBounds (10, y, 80, height);
    }
};

TEST (IsOnDark, ControlsInsideADarkBandUpToOnePixelBelowIt)
{
    const struct { int y, height; bool onDark; } cases[] {
        { 7, 22, true },   // 7 + 22 <= 37
        { 15, 22, true },  // bottom edge at 37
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
    EXPECT_FALSE (qm::isOnDark (nullptr));

    juce::Component lone;
    lone.setBounds (0, 0, 50, 20);
    EXPECT_FALSE (qm::isOnDark (&lone));

    // Its own "qmDarkTop" does not count: the band belongs to a container.
    lone.getProperties().set ("qmDarkTop", 100);
    EXPECT_FALSE (qm::isOnDark (&lone));

    qm::markOnDark (lone);
    EXPECT_TRUE (qm::isOnDark (&lone));

    {
        // A control that says it is not on dark is not, even inside the band.
        DarkBand band (7, 22);
        band.control.getProperties().set ("qmOnDark", false);
        EXPECT_FALSE (qm::isOnDark (&band.control));
    }
    {
        // A marked parent decides for its children before any band further up.
        DarkBand band (100, 22);
        juce::Component child;
        band.control.addAndMakeVisible (child);
        child.setBounds (0, 0, 10, 10);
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
        EXPECT_TRUE (qm::isOnDark (&inner));
        inner.setBounds (0, 21, 50, 7);
        EXPECT_FALSE (qm::isOnDark (&inner));
    }
}
} // namespace

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace qm
{
/** The kit's fixed colours, 0xAARRGGBB, indexed 0 to 71. Entries are chosen by role: several share
    a value but stay separate so one role can change without touching another. Every entry is
    opaque; where a painter gives an alpha with an entry, that alpha replaces the entry's own.
    The indexes 11, 15, 16, 27, 34, 50, 52 and 58 are free (opaque black). Read-only, any thread. */
struct Palette
{
    static constexpr int size = 72;

    static constexpr std::array<juce::uint32, size> argb {
        0xff3a3a3d,
        0xff1d1e22,
        0xff15161a,
        0xff0c0d10,
        0xff1d1c1f,
        0xffb0602c,
        0xffe6a56e,
        0xfff3e7d8, //  0.. 7
        0xff24252b,
        0xffc9783f,
        0xffeccfa6,
        0xff000000,
        0xff2a1d14,
        0xff151417,
        0xffa09689,
        0xff000000, //  8..15
        0xff000000,
        0xff18191d,
        0xff1c1d21,
        0xff131418,
        0xff0d1013,
        0xff2b2c31,
        0xffa29684,
        0xffcbb89f, // 16..23
        0xffebd9c3,
        0xff18191d,
        0xff000000,
        0xff000000,
        0xff17181c,
        0xff1c1d22,
        0xff131417,
        0xff4a4a4f, // 24..31
        0xff2d2e33,
        0xff55504a,
        0xff000000,
        0xff000000,
        0xff24252b,
        0xff0f1013,
        0xff141519,
        0xff111215, // 32..39
        0xff1a1b20,
        0xffffffff,
        0xff131418,
        0xff2a2b31,
        0xff24252b,
        0xfff3e7d8,
        0xffeaa964,
        0xffd2c08a, // 40..47
        0xffa596d6,
        0xffdc8a88,
        0xff000000,
        0xff79a8b8,
        0xff000000,
        0xffd4874b,
        0xff0c0d10,
        0xff3e3d3c, // 48..55
        0xffd9a679,
        0xff131417,
        0xff000000,
        0xff8fb88d,
        0xff000000,
        0xff2a2b31,
        0xff0b0c0f,
        0xff1c1d22, // 56..63
        0xff6a5d50,
        0xff1a1b1f,
        0xff1d1e23,
        0xff1c1510,
        0xffd0bfa6,
        0xff2a2b31,
        0xff6d665e,
        0xff363840, // 64..71
    };

    /** The entry at an index in 0..71. */
    static juce::Colour colour (int index) { return juce::Colour (argb[static_cast<size_t> (index)]); }
};

/** The colour of section `index`: lavender, steel blue, sage, amber, rose, sand, repeating in both
    directions (-1 is sand). */
juce::Colour sectionColour (int index);
} // namespace qm
